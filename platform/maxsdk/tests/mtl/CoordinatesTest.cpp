/*
 * Checks the arithmetic behind texture coordinates and texture output on objects set through their
 * own setters. A test sets a generator's parameters, hands it a point shading context with known
 * coordinates, and compares the returned point with a value worked out by hand. The output tests
 * send colours through a filter instead, first with plain levels and then through curves, and the
 * last test drives the curves directly, including a save and load. Expected values depend on the
 * order in which a generator applies its steps, so reordering offset, scale, rotation or inversion
 * shows up here.
 */
#include "MtlFixture.h"

#include <maxsdk/Curve.h>
#include <maxsdk/Persist.h>
#include <maxsdk/TexOutput.h>
#include <maxsdk/UVGen.h>
#include <maxsdk/XYZGen.h>

#include <cmath>
#include <numbers>

using namespace MtlTest;

namespace {

class CoordinatesTest : public MtlFixture {
protected:
    // Passes the new generator to the fixture's keep before returning it, so tests use the pointer
    // without deleting it themselves.
    StdUVGen* uvGen() {
        StdUVGen* gen = GetNewDefaultUVGen();
        keep(gen);
        return gen;
    }
};

TEST_F(CoordinatesTest, UVGeneratorPlacesTilesAndFoldsCoordinates) {
    struct Case {
        const char* what;
        float uOffs, uScl, wAng;
        int tiling;
        float u, v;
        float expectedU, expectedV;
    };
    const float quarter = std::numbers::pi_v<float> / 2.f;
    // Offset is subtracted: u 0.5 with offset 0.25 gives 0.25. Scale and angle work about 0.5, not
    // 0: (0.75 - 0.5) * 2 + 0.5 = 1, and a quarter turn takes (1, 0.5), which is (0.5, 0) from the
    // centre, to (0, 0.5) from it, hence (0.5, 1). Wrapping keeps the fraction, so -0.4 becomes
    // 0.6, while mirroring folds 1.3 back to 0.7. The last two cases switch tiling off so that a
    // result of exactly 1 is not wrapped to 0.
    const Case cases[] = {
        {"default", 0.f, 1.f, 0.f, U_WRAP | V_WRAP, 0.3f, 0.4f, 0.3f, 0.4f},
        {"wrap", 0.f, 1.f, 0.f, U_WRAP | V_WRAP, 1.3f, -0.4f, 0.3f, 0.6f},
        {"no wrap", 0.f, 1.f, 0.f, 0, 1.3f, -0.4f, 1.3f, -0.4f},
        {"mirror", 0.f, 1.f, 0.f, U_MIRROR | V_WRAP, 1.3f, 0.4f, 0.7f, 0.4f},
        {"offset", 0.25f, 1.f, 0.f, U_WRAP | V_WRAP, 0.5f, 0.5f, 0.25f, 0.5f},
        {"tiling about the centre", 0.f, 2.f, 0.f, 0, 0.75f, 0.5f, 1.f, 0.5f},
        {"w angle about the centre", 0.f, 1.f, quarter, 0, 1.f, 0.5f, 0.5f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new generator per case keeps one case's settings from leaking into the next.
        StdUVGen* gen = uvGen();
        gen->SetUOffs(c.uOffs, 0);
        gen->SetUScl(c.uScl, 0);
        gen->SetWAng(c.wAng, 0);
        gen->SetTextureTiling(c.tiling);
        MaxStandIn::PointShadeContext sc = at(c.u, c.v);
        const Point3 uvw = gen->GetUVW(sc);
        EXPECT_NEAR(uvw.x, c.expectedU, 1e-5f);
        EXPECT_NEAR(uvw.y, c.expectedV, 1e-5f);
    }
}

TEST_F(CoordinatesTest, UVGeneratorSourcesAndTheirRequirements) {
    StdUVGen* gen = uvGen();
    MaxStandIn::PointShadeContext sc;
    // Channels 0, 1 and 2 and the point hold different numbers, so a result shows which source was
    // read.
    sc.setUVW(Point3(0.1f, 0.2f, 0.f), 1);
    sc.setUVW(Point3(0.3f, 0.4f, 0.f), 2);
    sc.setUVW(Point3(0.5f, 0.6f, 0.f), 0);
    sc.point = Point3(0.7f, 0.8f, 0.9f);
    gen->SetTextureTiling(0);
    struct Case {
        int source, channel, axis;
        Point3 expected;
        ULONG requirements;
    };
    // The axis setting rotates the components cyclically: VW turns (0.7, 0.8, 0.9) into (0.8, 0.9,
    // 0.7), and WU turns it into (0.9, 0.7, 0.8). EXPLICIT2 reads channel 0 even though the map
    // channel is set to 1. The world source adds its own requirement bit on top of the one for
    // XYZ.
    const Case cases[] = {
        {UVWSRC_EXPLICIT, 1, AXIS_UV, Point3(0.1f, 0.2f, 0.f), MTLREQ_UV},
        {UVWSRC_EXPLICIT, 2, AXIS_UV, Point3(0.3f, 0.4f, 0.f), MTLREQ_UV},
        {UVWSRC_EXPLICIT2, 1, AXIS_UV, Point3(0.5f, 0.6f, 0.f), MTLREQ_UV2},
        {UVWSRC_OBJXYZ, 1, AXIS_UV, Point3(0.7f, 0.8f, 0.9f), MTLREQ_XYZ},
        {UVWSRC_OBJXYZ, 1, AXIS_VW, Point3(0.8f, 0.9f, 0.7f), MTLREQ_XYZ},
        {UVWSRC_WORLDXYZ, 1, AXIS_WU, Point3(0.9f, 0.7f, 0.8f), MTLREQ_XYZ | MTLREQ_WORLDCOORDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.channel << " " << c.axis);
        gen->SetUVWSource(c.source);
        gen->SetMapChannel(c.channel);
        gen->SetAxis(c.axis);
        const Point3 uvw = gen->GetUVW(sc);
        EXPECT_NEAR(uvw.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(uvw.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(uvw.z, c.expected.z, 1e-6f);
        EXPECT_EQ(gen->Requirements(0), c.requirements);
    }
}

TEST_F(CoordinatesTest, UVGeneratorFlagsAndSymmetry) {
    StdUVGen* gen = uvGen();
    EXPECT_EQ(gen->GetTextureTiling(), U_WRAP | V_WRAP);
    gen->SetFlag(U_MIRROR, 1);
    gen->SetFlag(U_WRAP, 0);
    EXPECT_EQ(gen->GetTextureTiling(), V_WRAP | U_MIRROR);
    // Only the mirror bit comes back here; the V_WRAP bit that is also set in the tiling is left
    // out.
    EXPECT_EQ(gen->SymFlags(), U_MIRROR);
    gen->SetUseRealWorldScale(TRUE);
    EXPECT_TRUE(gen->GetUseRealWorldScale());
    gen->SetBlur(2.f, 0);
    gen->SetBlurOffs(0.5f, 0);
    EXPECT_FLOAT_EQ(gen->GetBlur(0), 2.f);
    EXPECT_FLOAT_EQ(gen->GetBlurOffs(0), 0.5f);
    // Reset has to undo both the changed tiling bits and the blur of 2 set above.
    gen->Reset();
    EXPECT_EQ(gen->GetTextureTiling(), U_WRAP | V_WRAP);
    EXPECT_FLOAT_EQ(gen->GetBlur(0), 1.f);
}

TEST_F(CoordinatesTest, XYZGeneratorTurnsMovesAndTiles) {
    StdXYZGen* gen = GetNewDefaultXYZGen();
    keep(gen);
    MaxStandIn::PointShadeContext sc;
    sc.point = Point3(1.f, 2.f, 3.f);
    Point3 p;
    Point3 dp;
    gen->GetXYZ(sc, p, dp);
    EXPECT_EQ(p, Point3(1.f, 2.f, 3.f));
    // Offset and scale act per axis: x becomes 1 + 1 = 2, z becomes 3 * 2 = 6, and y stays 2.
    gen->SetOffs(0, 1.f, 0);
    gen->SetScl(2, 2.f, 0);
    gen->GetXYZ(sc, p, dp);
    EXPECT_EQ(p, Point3(2.f, 2.f, 6.f));
    // Half a turn about z comes before the offset: (1, 2) turns to (-1, -2), and adding 1 to x
    // gives 0. Offsetting first would give x = -2 instead.
    gen->SetAng(2, std::numbers::pi_v<float>, 0);
    gen->GetXYZ(sc, p, dp);
    EXPECT_NEAR(p.x, 0.f, 1e-5f);
    EXPECT_NEAR(p.y, -2.f, 1e-5f);
    // Axes outside x, y, z are ignored.
    gen->SetOffs(3, 5.f, 0);
    EXPECT_FLOAT_EQ(gen->GetOffs(3, 0), 0.f);
    // From here the input is the UVW coordinate and no longer the point, while the earlier offset
    // and scale still apply: 0.5 + 1 = 1.5, and z stays 0 under its scale of 2.
    gen->SetCoordSystem(UVW_COORDS);
    sc.setUVW(Point3(0.5f, 0.25f, 0.f));
    gen->SetAng(2, 0.f, 0);
    gen->GetXYZ(sc, p, dp);
    EXPECT_EQ(p, Point3(1.5f, 0.25f, 0.f));
}

TEST_F(CoordinatesTest, TextureOutputAdjustsLevelsInvertClampAndAlpha) {
    struct Case {
        const char* what;
        float outAmt, rgbAmt, rgbOff;
        bool invert, clamp, alphaFromRgb;
        AColor in, expected;
    };
    // RGB amount comes first, then the offset, then the output amount: (0.2 * 0.5 + 0.1) * 2 =
    // 0.4. Levels and inversion leave alpha alone, but clamping limits it too, so 1.5 becomes 1.
    // Alpha from RGB is the mean of the channels: (0.3 + 0.6 + 0.9) / 3 = 0.6.
    const Case cases[] = {
        {"defaults keep the colour", 1.f, 1.f, 0.f, false, false, false, AColor(0.2f, 0.4f, 2.f, 0.5f),
         AColor(0.2f, 0.4f, 2.f, 0.5f)},
        {"levels and offset", 2.f, 0.5f, 0.1f, false, false, false, AColor(0.2f, 0.4f, 0.6f, 1.f),
         AColor(0.4f, 0.6f, 0.8f, 1.f)},
        {"invert", 1.f, 1.f, 0.f, true, false, false, AColor(0.25f, 0.5f, 1.f, 1.f), AColor(0.75f, 0.5f, 0.f, 1.f)},
        {"clamp", 1.f, 1.f, 0.f, false, true, false, AColor(-0.5f, 0.5f, 2.f, 1.5f), AColor(0.f, 0.5f, 1.f, 1.f)},
        {"alpha from RGB", 1.f, 1.f, 0.f, false, false, true, AColor(0.3f, 0.6f, 0.9f, 1.f),
         AColor(0.3f, 0.6f, 0.9f, 0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StdTexoutGen* out = GetNewDefaultTextureOutput();
        keep(out);
        out->SetOutAmt(c.outAmt, 0);
        out->SetRGBAmt(c.rgbAmt, 0);
        out->SetRGBOff(c.rgbOff, 0);
        out->SetInvert(c.invert);
        out->SetClamp(c.clamp);
        out->SetAlphaFromRGB(c.alphaFromRgb);
        expectColor(out->Filter(c.in), c.expected);
    }
}

TEST_F(CoordinatesTest, TextureOutputColourMapUsesItsCurves) {
    StdTexoutGen* out = GetNewDefaultTextureOutput();
    keep(out);
    EXPECT_EQ(out->GetCurveCtl(), nullptr);
    // The curve control is null until this flag is set, so the flag must come before the first use
    // of the curves.
    out->SetFlag(TEXOUT_COLOR_MAP, 1);
    ICurveCtl* mono = out->GetCurveCtl();
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->GetNumCurves(), 1);
    // Point 1 is the right end of the curve. Lowering it to 0.5 makes the line run from (0, 0) to
    // (1, 0.5), so an input of 0.5 gives 0.25. Alpha does not go through the curve.
    CurvePoint top = mono->GetControlCurve(0)->GetPoint(0, 1);
    top.p.y = 0.5f;
    mono->GetControlCurve(0)->SetPoint(0, 1, top);
    expectColor(out->Filter(AColor(1.f, 0.5f, 0.f, 1.f)), AColor(0.5f, 0.25f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(out->Filter(1.f), 0.5f);
    out->SetFlag(TEXOUT_COLOR_MAP_RGB, 1);
    // The control is fetched again after the mode change. The three channel curves start as
    // straight identity lines, so the lowered end of the single curve has no effect on them.
    EXPECT_EQ(out->GetCurveCtl()->GetNumCurves(), 3);
    expectColor(out->Filter(AColor(1.f, 0.5f, 0.f, 1.f)), AColor(1.f, 0.5f, 0.f, 1.f));
}

TEST_F(CoordinatesTest, CurvesInterpolateKeepOrderAndRoundTrip) {
    auto* ctl = new ICurveCtl(2);
    keep(ctl);
    ICurve* curve = ctl->GetControlCurve(1);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(ctl->GetControlCurve(2), nullptr);
    CurvePoint middle;
    middle.p = Point2(0.5f, 1.f);
    // Insert returns the index where the point landed, here between the two end points.
    EXPECT_EQ(curve->Insert(middle), 1);
    struct Case {
        float x, y;
    };
    // The points are now (0, 0), (0.5, 1) and (1, 1), joined by straight lines: x 0.25 is halfway
    // up the first one. Outside the range the nearest end value holds, as -1 and 2 show.
    for (const Case c : {Case{-1.f, 0.f}, Case{0.25f, 0.5f}, Case{0.5f, 1.f}, Case{0.75f, 1.f}, Case{2.f, 1.f}}) {
        EXPECT_FLOAT_EQ(curve->GetValue(0, c.x), c.y) << c.x;
    }
    CurvePoint moved = curve->GetPoint(0, 0);
    moved.p.x = 0.9f;
    curve->SetPoint(0, 0, moved);
    // Asking for x 0.9 would carry point 0 past its neighbour at 0.5. Reading 0.5 back shows that
    // the points stay ordered by x.
    EXPECT_FLOAT_EQ(curve->GetPoint(0, 0).p.x, 0.5f);

    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(ctl->Save(&writer), IO_OK);
    // Starts with no curves, so the count of 2 and the points can only come from the loaded chunk
    // data.
    auto* loaded = new ICurveCtl(0);
    keep(loaded);
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(loaded->Load(&reader), IO_OK);
    ASSERT_EQ(loaded->GetNumCurves(), 2);
    EXPECT_TRUE(*loaded->GetControlCurve(0) == *ctl->GetControlCurve(0));
    EXPECT_TRUE(*loaded->GetControlCurve(1) == *ctl->GetControlCurve(1));

    ICurve empty;
    // A default-built curve gives 0 here, not the 0.5 of an identity line.
    EXPECT_FLOAT_EQ(empty.GetValue(0, 0.5f), 0.f);
}

} // namespace
