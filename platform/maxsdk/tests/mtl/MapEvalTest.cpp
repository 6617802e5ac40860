/*
 * Evaluates the standard texture maps at chosen coordinates and compares the colours with values
 * worked out by hand. A test obtains a map by class id, sets its parameters through parameter
 * block 0, and evaluates it through a point shading context; sub-map slots are filled with a map
 * of one fixed colour, so only the parent's own arithmetic can change the result. The bitmap tests
 * share a 2 x 2 image with a different colour in each pixel. The last tests go beyond single
 * points, to rendering into an image, listing files and making viewport textures.
 */
#include "MtlFixture.h"

#include <maxsdk/Assets.h>
#include <maxsdk/Bitmap.h>
#include <maxsdk/BitmapManager.h>
#include <maxsdk/Curve.h>
#include <maxsdk/TexDisplay.h>
#include <maxsdk/TexOutput.h>
#include <maxsdk/UVGen.h>

#include <cmath>

using namespace MtlTest;
using namespace StdMapParams;

namespace {

// These four are opaque. Where a map shows nothing, the tests expect alpha 0 instead, so BLACK and
// an empty result are told apart.
const AColor RED(1.f, 0.f, 0.f, 1.f);
const AColor BLUE(0.f, 0.f, 1.f, 1.f);
const AColor BLACK(0.f, 0.f, 0.f, 1.f);
const AColor WHITE(1.f, 1.f, 1.f, 1.f);

/// A map of one colour, to stand in a sub-map slot.
class SolidMap : public Texmap {
public:
    explicit SolidMap(const AColor& c)
        : color(c) {}
    AColor EvalColor(ShadeContext&) override { return color; }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.25f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    AColor color;
};

class MapEvalTest : public MtlFixture {
protected:
    SolidMap* solid(const AColor& c) {
        auto* m = new SolidMap(c);
        keep(m);
        return m;
    }
    // Goes through a new context for each call, so consecutive evaluations in a test share no
    // state but the map's own parameters.
    AColor eval(Texmap* m, const float u, const float v) {
        MaxStandIn::PointShadeContext sc = at(u, v);
        return m->EvalColor(sc);
    }
};

TEST_F(MapEvalTest, CheckerShowsItsTwoColoursInHalfUnitCells) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    IParamBlock2* pb = checker->GetParamBlock(0);
    pb->SetValue(checker_color1, 0, Color(1.f, 0.f, 0.f));
    pb->SetValue(checker_color2, 0, Color(0.f, 0.f, 1.f));
    struct Case {
        float u, v;
        AColor expected;
    };
    // Colour 2 fills the cells where u and v lie in the same half of the tile, and colour 1 the
    // other two. Wrapping turns u 1.25 into 0.25 and -0.25 into 0.75.
    const Case cases[] = {
        {0.25f, 0.25f, BLUE},
        {0.75f, 0.25f, RED},
        {0.25f, 0.75f, RED},
        {0.75f, 0.75f, BLUE},
        // The UV generator wraps the coordinates into the tile.
        {1.25f, 0.25f, BLUE},
        {-0.25f, 0.25f, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        expectColor(eval(checker, c.u, c.v), c.expected);
    }
}

TEST_F(MapEvalTest, CheckerSoftenBlendsOnlyNearTheBorders) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    IParamBlock2* pb = checker->GetParamBlock(0);
    // The colours are left at their defaults, black for colour 1 and white for colour 2. With a
    // soften width of 0.01, points 0.25 away from a border must keep their pure colour.
    pb->SetValue(checker_soften, 0, 0.01f);
    expectColor(eval(checker, 0.25f, 0.25f), WHITE);
    expectColor(eval(checker, 0.75f, 0.25f), BLACK);
    // On the border between the cells both colours weigh half.
    expectColor(eval(checker, 0.5f, 0.25f), AColor(0.5f, 0.5f, 0.5f, 1.f), 1e-3f);
}

TEST_F(MapEvalTest, CheckerUsesASubMapOnlyWhileItsSwitchIsOn) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    IParamBlock2* pb = checker->GetParamBlock(0);
    pb->SetValue(checker_map2, 0, solid(RED));
    expectColor(eval(checker, 0.25f, 0.25f), RED);
    // Switching off leaves the map in its slot and only stops its use, so the result returns to
    // the default white of colour 2. Slot index 1 belongs to map 2.
    pb->SetValue(checker_map2_on, 0, 0);
    expectColor(eval(checker, 0.25f, 0.25f), WHITE);
    EXPECT_EQ(checker->NumSubTexmaps(), 2);
    EXPECT_EQ(checker->SubTexmapOn(1), 0);
    EXPECT_NE(checker->GetSubTexmap(1), nullptr);
}

TEST_F(MapEvalTest, CheckerFollowsTheUVGeneratorsTiling) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    auto* uv = dynamic_cast<StdUVGen*>(checker->GetTheUVGen());
    ASSERT_NE(uv, nullptr);
    // Tiling scales about the tile's centre: u 0.2 becomes -0.1, wrapped to 0.9 (black); untiled it
    // would be white.
    expectColor(eval(checker, 0.2f, 0.25f), WHITE);
    uv->SetUScl(2.f, 0);
    expectColor(eval(checker, 0.2f, 0.25f), BLACK);
}

TEST_F(MapEvalTest, NoiseIsHalfwayAtLatticePointsAndThresholdsPickAColour) {
    Texmap* noise = map(NOISE_CLASS_ID);
    IParamBlock2* pb = noise->GetParamBlock(0);
    pb->SetValue(noise_color1, 0, Color(1.f, 0.f, 0.f));
    pb->SetValue(noise_color2, 0, Color(0.f, 0.f, 1.f));
    MaxStandIn::PointShadeContext sc;
    // With the default size 25 the point (50, 25, 75) is a lattice point, where the noise is 0.5.
    sc.point = Point3(50.f, 25.f, 75.f);
    expectColor(noise->EvalColor(sc), AColor(0.5f, 0.f, 0.5f, 1.f));
    struct Case {
        float low, high;
        AColor expected;
    };
    // The noise value stays 0.5 at this point, so the thresholds alone decide. With both at 0.6 it
    // lies below them and gives colour 1, with both at 0.4 it lies above and gives colour 2, and
    // the range 0 to 1 leaves it at an even blend.
    const Case cases[] = {{0.6f, 0.6f, RED}, {0.4f, 0.4f, BLUE}, {0.f, 1.f, AColor(0.5f, 0.f, 0.5f, 1.f)}};
    for (const Case& c : cases) {
        pb->SetValue(noise_lowthresh, 0, c.low);
        pb->SetValue(noise_hithresh, 0, c.high);
        expectColor(noise->EvalColor(sc), c.expected);
    }
}

TEST_F(MapEvalTest, NoiseVariesBetweenLatticePointsWithinItsColours) {
    Texmap* noise = map(NOISE_CLASS_ID);
    // With size 1 the lattice points have whole coordinates. The fixed z of 0.73 used below keeps
    // the samples off them, where the noise would be stuck at 0.5.
    noise->GetParamBlock(0)->SetValue(noise_size, 0, 1.f);
    for (const int type : {NOISE_REGULAR, NOISE_FRACTAL, NOISE_TURB}) {
        noise->GetParamBlock(0)->SetValue(noise_type, 0, type);
        // The extremes start at the opposite ends of the range, so the first sample can move both
        // of them. The final spread check then fails for a noise that is constant.
        float lowest = 1.f;
        float highest = 0.f;
        for (int i = 0; i < 200; ++i) {
            MaxStandIn::PointShadeContext sc;
            sc.point = Point3(0.37f * float(i), 0.11f * float(i), 0.73f);
            const AColor c = noise->EvalColor(sc);
            lowest = std::min(lowest, c.r);
            highest = std::max(highest, c.r);
            // Black to white: every channel the same, inside [0, 1].
            EXPECT_FLOAT_EQ(c.r, c.b);
        }
        EXPECT_GE(lowest, 0.f) << type;
        EXPECT_LE(highest, 1.f) << type;
        EXPECT_GT(highest - lowest, 0.2f) << type;
    }
}

// Adds a small known image to the map tests. The image is built first, then a bitmap map is made
// to show it, and pb gives the tests direct access to that map's parameters.
class BitmapMapTest : public MapEvalTest {
protected:
    void SetUp() override {
        BitmapInfo bi;
        bi.SetWidth(2);
        bi.SetHeight(2);
        // Float pixels hold the test colours, including the alpha of 0.5, without rounding to
        // bytes.
        bi.SetType(BMM_FLOAT_RGBA_32);
        bi.SetFlags(MAP_HAS_ALPHA);
        image = TheManager->Create(&bi);
        ASSERT_NE(image, nullptr);
        // Row 0 is the top of the image.
        const BMM_Color_fl top[2] = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 0.5f}};
        // Four different colours identify which pixel was sampled. Only the top-right one is half
        // transparent, which is why the alpha tests sample it.
        const BMM_Color_fl bottom[2] = {{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
        ASSERT_TRUE(image->PutPixels(0, 0, 2, top));
        ASSERT_TRUE(image->PutPixels(0, 1, 2, bottom));
        bitmap = dynamic_cast<BitmapTex*>(map(BMTEX_CLASS_ID));
        ASSERT_NE(bitmap, nullptr);
        // The name has to be set before the image: setting a name drops the current image, as the
        // test for a missing file relies on.
        bitmap->SetMapName(L"fixture.exr");
        bitmap->SetBitmap(image);
        pb = bitmap->GetParamBlock(0);
    }
    // The image came from the bitmap manager's Create and is released here, not by the individual
    // tests.
    void TearDown() override { image->DeleteThis(); }

    Bitmap* image = nullptr;
    BitmapTex* bitmap = nullptr;
    IParamBlock2* pb = nullptr;
};

TEST_F(BitmapMapTest, SamplesTheImageWithVUp) {
    struct Case {
        float u, v;
        AColor expected;
    };
    // The sample points are pixel centres of the 2 x 2 image. Image rows count downwards while v
    // grows upwards, so v 0.75 reads row 0 and v 0.25 reads row 1.
    const Case cases[] = {
        {0.25f, 0.75f, RED},
        {0.75f, 0.75f, AColor(0.f, 1.f, 0.f, 0.5f)},
        {0.25f, 0.25f, BLUE},
        {0.75f, 0.25f, WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        expectColor(eval(bitmap, c.u, c.v), c.expected);
    }
    EXPECT_EQ(bitmap->GetBitmap(0), image);
    EXPECT_STREQ(bitmap->GetMapName(), L"fixture.exr");
    // The cast picks the BaseInterface part of the object, whose address can differ from that of
    // the BitmapTex itself, so the comparison is between pointers of the same kind.
    EXPECT_EQ(bitmap->GetInterface(BITMAPTEX_INTERFACE), static_cast<BaseInterface*>(bitmap));
}

TEST_F(BitmapMapTest, AlphaSourceAndOutputsChangeWhatItGives) {
    const AColor green(0.f, 1.f, 0.f, 0.5f);
    struct Case {
        int alphaSource, rgbOutput, premultiplied;
        AColor expected;
    };
    // The sampled pixel is green with alpha 0.5. With premultiplied off, the colour is multiplied
    // by alpha, so 1 becomes 0.5. Alpha source 1 takes the mean of the channels, (0 + 1 + 0) / 3,
    // and source 2 gives full opacity. RGB output 1 puts alpha into the three colour channels.
    const Case cases[] = {
        {0, 0, 1, green},
        {0, 0, 0, AColor(0.f, 0.5f, 0.f, 0.5f)},
        {1, 0, 1, AColor(0.f, 1.f, 0.f, 1.f / 3.f)},
        {2, 0, 1, AColor(0.f, 1.f, 0.f, 1.f)},
        {0, 1, 1, AColor(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alphaSource << " " << c.rgbOutput << " " << c.premultiplied);
        pb->SetValue(bm_alphaSource, 0, c.alphaSource);
        pb->SetValue(bm_rgbOutput, 0, c.rgbOutput);
        pb->SetValue(bm_premultAlpha, 0, c.premultiplied);
        expectColor(eval(bitmap, 0.75f, 0.75f), c.expected);
    }
    pb->SetValue(bm_alphaSource, 0, 0);
    // The last case left the RGB output on alpha, whose grey would also give 0.5. Back on colour,
    // the channel mean is 1/3, so a result of 0.5 must be the alpha.
    pb->SetValue(bm_rgbOutput, 0, 0);
    pb->SetValue(bm_monoOutput, 0, 1);
    MaxStandIn::PointShadeContext sc = at(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(bitmap->EvalMono(sc), 0.5f);
}

TEST_F(BitmapMapTest, CropShowsPartOfTheImageAndPlaceLeavesTheRestEmpty) {
    // The clip rectangle starts at its top-left corner and counts v downwards from the top of the
    // image: v 0 with height 0.5 is the upper half. In the crop case, (0.1, 0.1) therefore maps to
    // (0.55, 0.55), inside the top-right pixel.
    pb->SetValue(bm_apply, 0, 1);
    pb->SetValue(bm_clipu, 0, 0.5f);
    pb->SetValue(bm_clipv, 0, 0.f);
    pb->SetValue(bm_clipw, 0, 0.5f);
    pb->SetValue(bm_cliph, 0, 0.5f);
    // Cropped to the top-right quarter: everything shows its pixel.
    expectColor(eval(bitmap, 0.1f, 0.1f), AColor(0.f, 1.f, 0.f, 0.5f));
    pb->SetValue(bm_crop_place, 0, 1);
    // Placed into the top-right quarter: the image fills it, and nothing is shown elsewhere.
    expectColor(eval(bitmap, 0.6f, 0.9f), RED);
    expectColor(eval(bitmap, 0.9f, 0.6f), WHITE);
    expectColor(eval(bitmap, 0.25f, 0.25f), AColor(0.f, 0.f, 0.f, 0.f));
}

TEST_F(BitmapMapTest, WithoutWrappingNothingIsShownOutsideTheTile) {
    // With no tiling flags u stays at 1.25, outside the image, and the result is transparent
    // black. With wrapping it becomes 0.25 and reads the top-left pixel.
    bitmap->GetTheUVGen()->SetTextureTiling(0);
    expectColor(eval(bitmap, 1.25f, 0.75f), AColor(0.f, 0.f, 0.f, 0.f));
    bitmap->GetTheUVGen()->SetTextureTiling(U_WRAP | V_WRAP);
    expectColor(eval(bitmap, 1.25f, 0.75f), RED);
}

TEST_F(BitmapMapTest, WithoutAnImageItIsBlackAndAMissingFileFailsToLoad) {
    bitmap->SetMapName(L"/nonexistent/missing.png");
    EXPECT_EQ(bitmap->GetBitmap(0), nullptr);
    // A map without an image gives opaque black, unlike the transparent black outside an unwrapped
    // tile.
    expectColor(eval(bitmap, 0.25f, 0.75f), BLACK);
    // LoadMapFiles reports failure as 0 when the named file cannot be loaded.
    EXPECT_EQ(bitmap->LoadMapFiles(0), 0);
    bitmap->SetMapName(L"");
    EXPECT_EQ(bitmap->LoadMapFiles(0), 1);
}

TEST_F(MapEvalTest, MixBlendsByAmountMaskAndCurve) {
    Texmap* mix = map(MIX_CLASS_ID);
    IParamBlock2* pb = mix->GetParamBlock(0);
    pb->SetValue(mix_color1, 0, Color(1.f, 0.f, 0.f));
    pb->SetValue(mix_color2, 0, Color(0.f, 0.f, 1.f));
    pb->SetValue(mix_mix, 0, 0.25f);
    expectColor(eval(mix, 0.f, 0.f), AColor(0.75f, 0.f, 0.25f, 1.f));
    pb->SetValue(mix_usecurve, 0, 1);
    // Below the lower curve point (0.3) the first colour alone.
    expectColor(eval(mix, 0.f, 0.f), RED);
    pb->SetValue(mix_usecurve, 0, 0);
    // The mask replaces the amount and does not scale it: a mask of 0.5 gives an even blend
    // although the amount is still 0.25. The curve is switched off first so that it does not
    // reshape the mask value.
    pb->SetValue(mix_mask, 0, solid(AColor(0.5f, 0.5f, 0.5f, 1.f)));
    expectColor(eval(mix, 0.f, 0.f), AColor(0.5f, 0.f, 0.5f, 1.f));
}

TEST_F(MapEvalTest, RgbMultiplyMultipliesAndTakesAlphaAsSet) {
    Texmap* multiply = map(RGBMULT_CLASS_ID);
    IParamBlock2* pb = multiply->GetParamBlock(0);
    pb->SetValue(rgbmult_color1, 0, Color(0.5f, 1.f, 1.f));
    pb->SetValue(rgbmult_map2, 0, solid(AColor(1.f, 0.5f, 0.f, 0.5f)));
    // The colour is the product per channel, (0.5 * 1, 1 * 0.5, 1 * 0), whatever the alpha
    // setting. Setting 0 expects 1, as the first input is a plain colour with no map; setting 1
    // expects the 0.5 of the second map, and setting 2 also 0.5, which is 1 * 0.5.
    for (const auto& [from, alpha] : {std::pair{0, 1.f}, {1, 0.5f}, {2, 0.5f}}) {
        pb->SetValue(rgbmult_alphaFrom, 0, from);
        expectColor(eval(multiply, 0.f, 0.f), AColor(0.5f, 0.5f, 0.f, alpha));
    }
}

TEST_F(MapEvalTest, OutputMapAdjustsItsSubMapThroughItsTextureOutput) {
    Texmap* output = map(OUTPUT_CLASS_ID);
    output->GetParamBlock(0)->SetValue(output_map1, 0, solid(AColor(0.25f, 0.5f, 1.f, 1.f)));
    // The output settings live in an object of their own at reference 1, not in the parameter
    // block. Inverting there turns 0.25 into 0.75 and leaves alpha at 1.
    auto* texout = dynamic_cast<StdTexoutGen*>(output->GetReference(1));
    ASSERT_NE(texout, nullptr);
    texout->SetInvert(TRUE);
    expectColor(eval(output, 0.f, 0.f), AColor(0.75f, 0.5f, 0.f, 1.f));
}

TEST_F(MapEvalTest, FalloffGoesFromNearToFarWithTheViewAngle) {
    Texmap* falloff = map(FALLOFF_CLASS_ID);
    MaxStandIn::PointShadeContext sc;
    sc.normal = Point3(0.f, 0.f, 1.f);
    // The view vector points against the normal, so the surface is seen head on and the near
    // colour shows. A view at right angles to the normal gives the far colour.
    sc.view = Point3(0.f, 0.f, -1.f);
    expectColor(falloff->EvalColor(sc), BLACK);
    sc.view = Point3(1.f, 0.f, 0.f);
    expectColor(falloff->EvalColor(sc), WHITE);
    // The curve at reference 6 shapes the blend: flattened to 0.5 it gives grey everywhere.
    auto* curves = dynamic_cast<ICurveCtl*>(falloff->GetReference(FALLOFF_CURVE_REF));
    ASSERT_NE(curves, nullptr);
    ICurve* curve = curves->GetControlCurve(0);
    // Only the heights change, so the points keep their order along x. The view is still at right
    // angles, where the untouched curve gave white.
    for (int i = 0; i < curve->GetNumPts(); ++i) {
        CurvePoint point = curve->GetPoint(0, i);
        point.p.y = 0.5f;
        curve->SetPoint(0, i, point);
    }
    expectColor(falloff->EvalColor(sc), AColor(0.5f, 0.5f, 0.5f, 1.f));
}

TEST_F(MapEvalTest, GradientRunsFromColourThreeThroughTwoToOne) {
    Texmap* gradient = map(GRADIENT_CLASS_ID);
    IParamBlock2* pb = gradient->GetParamBlock(0);
    pb->SetValue(gradient_color1, 0, Color(1.f, 0.f, 0.f));
    pb->SetValue(gradient_color2, 0, Color(0.f, 1.f, 0.f));
    pb->SetValue(gradient_color3, 0, Color(0.f, 0.f, 1.f));
    // The gradient runs along v: colour 3 at 0, colour 2 at 0.5, colour 1 towards 1. At v 0.75 the
    // point is halfway between colours 2 and 1.
    expectColor(eval(gradient, 0.5f, 0.f), BLUE);
    expectColor(eval(gradient, 0.5f, 0.5f), AColor(0.f, 1.f, 0.f, 1.f));
    expectColor(eval(gradient, 0.5f, 0.75f), AColor(0.5f, 0.5f, 0.f, 1.f));
}

TEST_F(MapEvalTest, NormalBumpPerturbsAlongTheTangentsWithFlips) {
    Texmap* bump = map(NORMAL_BUMP_CLASS_ID);
    IParamBlock2* pb = bump->GetParamBlock(0);
    // A colour channel c stands for the component 2c - 1, so red 1 gives 1 and green 0.75 gives
    // 0.5. Flipping green changes the sign of y, and the multiplier scales both: 1 * 2 = 2 and
    // -0.5 * 2 = -1.
    pb->SetValue(normalbump_normalMap, 0, solid(AColor(1.f, 0.75f, 1.f, 1.f)));
    MaxStandIn::PointShadeContext sc;
    Point3 d = bump->EvalNormalPerturb(sc);
    EXPECT_NEAR(d.x, 1.f, 1e-6f);
    EXPECT_NEAR(d.y, 0.5f, 1e-6f);
    pb->SetValue(normalbump_flipGreen, 0, 1);
    pb->SetValue(normalbump_mult, 0, 2.f);
    d = bump->EvalNormalPerturb(sc);
    EXPECT_NEAR(d.x, 2.f, 1e-6f);
    EXPECT_NEAR(d.y, -1.f, 1e-6f);
}

TEST_F(MapEvalTest, RenderBitmapFillsTheImageFromTheMap) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    BitmapInfo bi;
    bi.SetWidth(4);
    bi.SetHeight(4);
    bi.SetType(BMM_FLOAT_RGBA_32);
    Bitmap* target = TheManager->Create(&bi);
    ASSERT_NE(target, nullptr);
    checker->RenderBitmap(0, target);
    BMM_Color_fl row[4];
    // Row 0 is the top of the image. Only its outermost pixels are compared, which lie well away
    // from the colour change at u 0.5.
    ASSERT_TRUE(target->GetPixels(0, 0, 4, row));
    // Top row: v near 1, so the left half is black (u < 0.5, v > 0.5) and the right half white.
    EXPECT_FLOAT_EQ(row[0].r, 0.f);
    EXPECT_FLOAT_EQ(row[3].r, 1.f);
    target->DeleteThis();
}

} // namespace

namespace {

// Keeps names in the order reported and does not remove duplicates, so a file reported twice would
// show up as two entries.
class AssetRecorder : public AssetEnumCallback {
public:
    void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) override { names.push_back(asset.GetFileName()); }
    std::vector<MSTR> names;
};

TEST_F(BitmapMapTest, EnumeratesItsFileOncePerEnumerationAndOnlyWhenMissingIfAsked) {
    Texmap* mix = map(MIX_CLASS_ID);
    // The same bitmap map sits in both slots, so the walk reaches it twice. With the CHECK_AWORK1
    // flag its file is still expected only once.
    mix->GetParamBlock(0)->SetValue(mix_map1, 0, bitmap);
    mix->GetParamBlock(0)->SetValue(mix_map2, 0, bitmap);
    AssetRecorder all;
    mix->EnumAuxFiles(all, FILE_ENUM_ALL | FILE_ENUM_CHECK_AWORK1);
    EXPECT_EQ(all.names, (std::vector<MSTR>{MSTR(L"fixture.exr")}));
    AssetRecorder missing;
    // The image exists in memory only. Its name leads to no file on disk, so the file counts as
    // missing and is reported.
    bitmap->EnumAuxFiles(missing, FILE_ENUM_ALL | FILE_ENUM_MISSING_ONLY);
    EXPECT_EQ(missing.names, (std::vector<MSTR>{MSTR(L"fixture.exr")}));
}

} // namespace

namespace {

TEST_F(MapEvalTest, ViewportImagesShowTheMapInColourOrMono) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->GetParamBlock(0)->SetValue(checker_color2, 0, Color(1.f, 0.f, 0.f));
    // The maker's size of 8 is used when the call names no size, as the mono image below shows;
    // the colour image asks for 2 x 2 instead.
    MaxStandIn::RecordingTexHandleMaker maker(8);
    Interval valid = FOREVER;
    BITMAPINFO* dib = checker->GetVPDisplayDIB(0, maker, valid, FALSE, 2, 2);
    ASSERT_NE(dib, nullptr);
    TexHandle* colourHandle = maker.CreateHandle(dib);
    ASSERT_NE(colourHandle, nullptr);
    colourHandle->DeleteThis();
    // The DIB's first row is the bottom of the tile: the bottom-left cell shows colour 2 (red).
    const auto& colour = maker.textures.back();
    EXPECT_EQ(colour.width, 2);
    // Pixels are stored in the order blue, green, red, so index 2 is the red byte of the first
    // pixel. The recorded texture can still be read after its handle is deleted.
    EXPECT_EQ(colour.pixels[2], 255);
    EXPECT_EQ(colour.pixels[1], 0);
    EXPECT_EQ(valid, FOREVER);
    dib = checker->GetVPDisplayDIB(0, maker, valid, TRUE);
    TexHandle* handle = maker.CreateHandle(dib);
    const auto& mono = maker.textures.back();
    EXPECT_EQ(mono.width, 8);
    EXPECT_EQ(mono.pixels[0], mono.pixels[2]);
    // Mono is the mean of the channels: pure red gives 255 / 3 = 85, written equally to blue and
    // red.
    EXPECT_EQ(mono.pixels[2], 85);
    handle->DeleteThis();
}

} // namespace
