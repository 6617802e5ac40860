/*
 * Checks the answers UvwContext gives to a map that is evaluated outside a render, with only a
 * point, a camera position and a list of UVW records to draw on. Records come from a callback at
 * construction, from addUvw, which appends, or from setUvw, which leaves a single one. Channel
 * lookups choose a record by wrapping the channel number, while the view without a usable camera
 * and the screen position use the last record. The final test covers ShadeContextBase and the
 * pointer it gives out through Execute.
 */
#include "VantorMaxShared/UvwContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Compares with a tolerance because these vectors come from normalising and trigonometry, where
// exact equality would fail on rounding.
void expectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

/// Channel c holds (c / 10, c / 20, c) with derivative (c, 0, 0).
UvwRecord channelRecord(const i32 c) {
    return {Point3(float(c) / 10.f, float(c) / 20.f, float(c)), Point3(float(c), 0.f, 0.f)};
}

} // namespace

// The callback receives channel numbers from 1, but a lookup takes the channel modulo the record
// count as a zero-based index. With three records, 3 gives index 0 (record 1), 7 gives index 1
// (record 2), and -1 must wrap up to index 2 (record 3), where a plain C++ remainder would stay
// negative.
TEST(UvwContextTest, ChannelsWrapAroundTheRecordsFirstRecordBeingChannelOne) {
    UvwContext sc(80, Point3(0.f, 0.f, 10.f), channelRecord, 3);
    EXPECT_EQ(sc.uvwCount(), 3);
    EXPECT_EQ(sc.UVW(3), channelRecord(1).uvw); // channel n is the first record
    EXPECT_EQ(sc.UVW(1), channelRecord(2).uvw); // channel 1 is the second one with two or more
    EXPECT_EQ(sc.UVW(2), channelRecord(3).uvw);
    EXPECT_EQ(sc.UVW(7), channelRecord(2).uvw);
    EXPECT_EQ(sc.UVW(-1), channelRecord(3).uvw); // hidden channels wrap as well
    EXPECT_EQ(sc.DUVW(2), channelRecord(3).duvw);
    EXPECT_EQ(sc.BarycentricCoords(), channelRecord(1).uvw);
    EXPECT_EQ(sc.CurTime(), 80);

    UvwContext single(0);
    single.setUvw(Point3(0.3f, 0.6f, 0.f));
    for (const int channel : {0, 1, 2, 99}) {
        EXPECT_EQ(single.UVW(channel), Point3(0.3f, 0.6f, 0.f));
    }
    // A second setUvw replaces the first record. Had it appended, the count would be 2 and
    // channels would start to differ.
    single.setUvw(Point3(0.7f, 0.1f, 0.f));
    EXPECT_EQ(single.uvwCount(), 1);
    UvwContext none(0);
    EXPECT_EQ(none.UVW(1), Point3(0.f, 0.f, 0.f));
}

TEST(UvwContextTest, AFiniteCameraGivesTheViewFromItToThePoint) {
    UvwContext sc(0);
    sc.setPoint(Point3(1.f, 0.f, 0.f));
    // Point minus camera is (0, 0, -5), which normalises to (0, 0, -1). That hits the +z normal
    // head on, so reflection turns it straight back and refraction leaves it unbent whatever the
    // index.
    sc.setCameraPosition(Point3(1.f, 0.f, 5.f));
    expectNear(sc.V(), Point3(0.f, 0.f, -1.f));
    expectNear(sc.ReflectVector(), Point3(0.f, 0.f, 1.f));
    expectNear(sc.RefractVector(1.5f), Point3(0.f, 0.f, -1.f));
    EXPECT_EQ(sc.CamPos(), Point3(1.f, 0.f, 5.f));
}

TEST(UvwContextTest, WithoutAFiniteCameraTheViewComesFromTheLastUvOnTheSphere) {
    // One non-finite coordinate is enough to discard the camera, and infinity and NaN must both be
    // caught. CamPos then reports the point moved by one along z.
    for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        UvwContext sc(0, Point3(0.f, bad, 0.f), channelRecord, 0);
        sc.setPoint(Point3(2.f, 3.f, 4.f));
        sc.addUvw({Point3(0.9f, 0.9f, 0.f), Point3()});
        sc.addUvw({Point3(0.25f, 0.5f, 0.f), Point3()});
        // theta = (1 - 0.5) pi, phi = 0.25 * 2 pi: straight along +y.
        expectNear(sc.V(), Point3(0.f, 1.f, 0.f));
        EXPECT_EQ(sc.CamPos(), Point3(2.f, 3.f, 5.f));
    }
}

TEST(UvwContextTest, ScreenQueriesUseTheLastRecordOnA640By480Screen) {
    UvwContext sc(0);
    sc.addUvw({Point3(0.1f, 0.1f, 0.f), Point3()});
    sc.addUvw({Point3(0.5f, 0.5f, 0.f), Point3()});
    EXPECT_EQ(sc.ScreenCoord(), IPoint2(320, 240));
    Point2 uv;
    // Starts at one so that the zero expected below proves ScreenUV wrote to it.
    Point2 duv(1.f, 1.f);
    sc.ScreenUV(uv, duv);
    EXPECT_EQ(uv, Point2(0.5f, 0.5f));
    EXPECT_EQ(duv, Point2(0.f, 0.f));
    ASSERT_NE(sc.globContext, nullptr);
    EXPECT_EQ(sc.globContext->devWidth, 640);
    EXPECT_EQ(sc.globContext->devHeight, 480);
}

TEST(UvwContextTest, EverythingElseIsNeutral) {
    UvwContext sc(0);
    sc.setPoint(Point3(0.2f, 0.4f, 0.f));
    EXPECT_EQ(sc.P(), Point3(0.2f, 0.4f, 0.f));
    EXPECT_EQ(sc.PObj(), Point3(0.2f, 0.4f, 0.f));
    EXPECT_EQ(sc.PObjRelBox(), Point3(0.2f, 0.4f, 0.f));
    EXPECT_EQ(sc.Normal(), Point3(0.f, 0.f, 1.f));
    EXPECT_EQ(sc.OrigNormal(), Point3(0.f, 0.f, 1.f));
    EXPECT_EQ(sc.GNormal(), Point3(0.f, 0.f, 1.f));
    EXPECT_EQ(sc.DP(), Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(sc.RayDiam(), 0.f);
    const Box3 box = sc.ObjectBox();
    EXPECT_EQ(box.pmin, Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(box.pmax, Point3(1.f, 1.f, 0.f));
    // Filled with ones so that the check of the last element shows DPdUVW clears the array through
    // to its end.
    Point3 dP[3] = {Point3(1.f, 1.f, 1.f), Point3(1.f, 1.f, 1.f), Point3(1.f, 1.f, 1.f)};
    sc.DPdUVW(dP, 1);
    EXPECT_EQ(dP[2], Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(sc.PointTo(Point3(1.f, 2.f, 3.f), REF_CAMERA), Point3(1.f, 2.f, 3.f));
    EXPECT_EQ(sc.VectorFrom(Point3(1.f, 2.f, 3.f), REF_OBJECT), Point3(1.f, 2.f, 3.f));
    EXPECT_EQ(sc.Node(), nullptr);
    EXPECT_EQ(sc.NodeID(), -1);
    EXPECT_EQ(sc.GetIOR(), 1.f);
    EXPECT_EQ(sc.UVWNormal(1), Point3(0.f, 0.f, 1.f));
    EXPECT_TRUE(sc.doMaps);
    EXPECT_TRUE(sc.filterMaps);
    EXPECT_FALSE(sc.InMtlEditor());
    AColor cached;
    EXPECT_FALSE(sc.GetCache(nullptr, cached));
    sc.SetGBufferID(12);
    EXPECT_EQ(sc.out.gbufId, 12);
}

TEST(ShadeContextBaseTest, TheShadingPointCommandHandsOutTheRenderCorePoint) {
    // No object lives at this address. The test holds only while the pointer is passed along as a
    // value and never read through.
    auto* point = reinterpret_cast<IShadeContext*>(std::uintptr_t(0x1000));
    ShadeContextBase over(point);
    EXPECT_EQ(over.Execute(SC_EXECUTE_SHADING_POINT), INT_PTR(0x1000));
    EXPECT_EQ(over.Execute(SC_EXECUTE_PERSISTENT_ID), 0);
    ShadeContextBase alone;
    EXPECT_EQ(alone.Execute(SC_EXECUTE_SHADING_POINT), 0);
}
