// The sun: its defaults, the light questions 3ds Max asks, its conversion into the render core's sun and the light
// mix's bake.

#include "VantorMaxUtils/SunObject/SunObject.h"
#include "VantorMaxUtils/Light/LightUnits.h"
#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace SunTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

class SunObjectTest : public testing::Test {
protected:
    void SetUp() override {
        // The scene is emptied before the sun is made, so nodes left by an earlier test can't take
        // part.
        MaxStandIn::resetScene();
        GetCOREInterface()->SetTime(0, FALSE);
        sun = static_cast<SunObject*>(sunClassDesc().Create());
        node = GetCOREInterface()->CreateObjectNode(sun);
        // The sun looks along its local Z: tilt it towards +x.
        Matrix3 tilt = RotateYMatrix(0.5f);
        // The rotation turns the node's local Z to (sin 0.5, 0, cos 0.5), about (0.479, 0, 0.878).
        // The direction and viewport colour tests count on this tilt.
        node->SetNodeTM(0, tilt);
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        // The gamma manager is global and some tests switch it on or off, so its settings must not
        // leak into the next test.
        gammaMgr.ResetDefaults();
    }
    // Looks the block up through sun on each call, so it follows when a test puts another sun in
    // the member.
    IParamBlock2* block() { return sun->GetParamBlock(0); }

    SunObject* sun = nullptr;
    INode* node = nullptr;
};

TEST_F(SunObjectTest, ANewSunHasTheDefaults) {
    EXPECT_EQ(block()->GetInt(SUN_ON), 1);
    EXPECT_FLOAT_EQ(block()->GetFloat(SUN_INTENSITY), 1.f);
    EXPECT_EQ(block()->GetInt(SUN_COLOR_MODE), int(SunColorMode::REALISTIC));
    EXPECT_FLOAT_EQ(block()->GetFloat(SUN_SIZE_MULTIPLIER), 1.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(SUN_BLACKBODY_TEMP), 6500.f);
    EXPECT_EQ(block()->GetInt(SUN_TARGETED), 0);
    for (const ParamID id : {SUN_VISIBLE_DIRECTLY, SUN_VISIBLE_REFL, SUN_VISIBLE_REFR, SUN_VISIBLE_CAUSTICS}) {
        EXPECT_EQ(block()->GetInt(id), 1) << id;
    }
    EXPECT_EQ(sun->Type(), DIR_LIGHT);
}

TEST_F(SunObjectTest, AnOffSunHasNoIntensityAndNoRenderCoreSun) {
    block()->SetValue(SUN_INTENSITY, 0, 3.f);
    EXPECT_FLOAT_EQ(sun->GetIntensity(0), 3.f);
    block()->SetValue(SUN_ON, 0, 0);
    // Switching off hides the intensity from 3ds Max's question, and makeSunData() then returns an
    // empty result instead of a sun with zero intensity.
    EXPECT_EQ(sun->GetIntensity(0), 0.f);
    EXPECT_FALSE(sun->makeSunData(node, 0, 2.5f).has_value());
}

TEST_F(SunObjectTest, SunDataPerColourMode) {
    block()->SetValue(SUN_INTENSITY, 0, 4.f);
    block()->SetValue(SUN_COLOR_DIRECT, 0, Color(1.f, 0.5f, 0.25f));
    const Point3 kelvin = blackbodyRgb(6500.f) * 4.f;
    // Direct and Kelvin colours are exported as constant white with the colour carried by the
    // multiplier: (1, 0.5, 0.25) at intensity 4 gives (4, 2, 1). The realistic modes put only the
    // intensity there, the same in all three channels, and the textured flag picks between the two
    // exported modes.
    const struct {
        SunColorMode mode;
        bool textured;
        Sun::ColorMode exported;
        Rgb multiplier;
    } cases[] = {
        {SunColorMode::DIRECT, false, Sun::ColorMode::CONSTANT_WHITE, Rgb(4.f, 2.f, 1.f)},
        {SunColorMode::KELVIN, false, Sun::ColorMode::CONSTANT_WHITE, Rgb(kelvin.x, kelvin.y, kelvin.z)},
        {SunColorMode::REALISTIC, false, Sun::ColorMode::REALISTIC, Rgb(4.f, 4.f, 4.f)},
        {SunColorMode::REALISTIC, true, Sun::ColorMode::REALISTIC_TEXTURED, Rgb(4.f, 4.f, 4.f)},
    };
    for (const bool baked : {false, true}) {
        block()->SetValue(SUN_LIGHTMIX_BAKE_ON, 0, baked ? 1 : 0);
        // The bake colour is set in both passes, so the first one also shows that it has no effect
        // while the bake is off. In the second it halves red alone: the direct sun's 4 becomes 2.
        block()->SetValue(SUN_LIGHTMIX_BAKE_COLOR, 0, Color(0.5f, 1.f, 1.f));
        for (const auto& c : cases) {
            block()->SetValue(SUN_COLOR_MODE, 0, int(c.mode));
            block()->SetValue(SUN_TEXTURED, 0, c.textured ? 1 : 0);
            const Optional<Sun> data = sun->makeSunData(node, 0, 12.f);
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(data->get(data->colorMode), c.exported) << int(c.mode);
            const Rgb multiplier = data->get(data->colorMultiplier);
            EXPECT_NEAR(multiplier.r, c.multiplier.r * (baked ? 0.5f : 1.f), 1e-4f) << int(c.mode) << baked;
            EXPECT_NEAR(multiplier.g, c.multiplier.g, 1e-4f) << int(c.mode);
            EXPECT_NEAR(multiplier.b, c.multiplier.b, 1e-4f) << int(c.mode);
            // The call passes 12, yet the sun carries a turbidity of 10.
            EXPECT_FLOAT_EQ(data->get(data->turbidity), 10.f);
            // The direction to the sun is the node's local Z in world space, so it has to match
            // the tilt from SetUp().
            const Dir toSun = data->get(data->dirToSun);
            EXPECT_NEAR(toSun.x, std::sin(0.5f), 1e-5f);
            EXPECT_NEAR(toSun.z, std::cos(0.5f), 1e-5f);
        }
    }
    // Kelvin: the largest component is the intensity.
    block()->SetValue(SUN_LIGHTMIX_BAKE_ON, 0, 0);
    block()->SetValue(SUN_COLOR_MODE, 0, int(SunColorMode::KELVIN));
    // The bake must be off here, since its colour would halve red and could lower the largest
    // component. The member of a fresh Sun serves as the key for reading the same property from
    // another sun.
    const Rgb k = sun->makeSunData(node, 0, 2.5f)->get(Sun().colorMultiplier);
    EXPECT_FLOAT_EQ(std::max({k.r, k.g, k.b}), 4.f);
}

TEST_F(SunObjectTest, ASecondBakeComposesWithTheFirst) {
    block()->SetValue(SUN_INTENSITY, 0, 2.f);
    // Intensity and colour are multiplied into what the block holds: 2 * 3 = 6, then 6 * 0.5 = 3.
    // The colours combine per channel, (0.5, 1, 1) with (1, 0.5, 1) giving (0.5, 0.5, 1).
    // Overwriting either would lose the first bake.
    sun->applyLightMix(AColor(0.5f, 1.f, 1.f, 1.f), 3.f);
    EXPECT_FLOAT_EQ(block()->GetFloat(SUN_INTENSITY), 6.f);
    EXPECT_EQ(block()->GetColor(SUN_LIGHTMIX_BAKE_COLOR), Color(0.5f, 1.f, 1.f));
    EXPECT_EQ(block()->GetInt(SUN_LIGHTMIX_BAKE_ON), 1);
    sun->applyLightMix(AColor(1.f, 0.5f, 1.f, 1.f), 0.5f);
    EXPECT_FLOAT_EQ(block()->GetFloat(SUN_INTENSITY), 3.f);
    EXPECT_EQ(block()->GetColor(SUN_LIGHTMIX_BAKE_COLOR), Color(0.5f, 0.5f, 1.f));
}

TEST_F(SunObjectTest, TheViewportColourPerModeAndGamma) {
    block()->SetValue(SUN_COLOR_MODE, 0, int(SunColorMode::DIRECT));
    block()->SetValue(SUN_COLOR_DIRECT, 0, Color(1.f, 0.5f, 0.25f));
    gammaMgr.Enable(FALSE);
    EXPECT_EQ(sun->GetRGBColor(0), Point3(1.f, 0.5f, 0.25f));
    gammaMgr.Enable(TRUE);
    gammaMgr.SetDisplayGamma(2.2f);
    const Point3 corrected = sun->GetRGBColor(0);
    // With display gamma 2.2, 0.5 rises to about 0.73 and 0.25 to about 0.53. Red is not checked
    // because 1 stays 1 under any gamma.
    EXPECT_NEAR(corrected.y, std::pow(0.5f, 1.f / 2.2f), 2e-3f);
    EXPECT_NEAR(corrected.z, std::pow(0.25f, 1.f / 2.2f), 2e-3f);

    // Gamma goes off again because the averages below are compared with 1 in uncorrected values.
    gammaMgr.Enable(FALSE);
    block()->SetValue(SUN_COLOR_MODE, 0, int(SunColorMode::REALISTIC));
    const Point3 tilted = sun->GetRGBColor(0);
    // Lower in the sky than the zenith the normaliser was taken at: dimmer and redder.
    EXPECT_LT((tilted.x + tilted.y + tilted.z) / 3.f, 1.f);
    EXPECT_GT(tilted.x, tilted.z);
    Matrix3 zenith;
    // An identity transform points local Z straight up, which is the position where the average of
    // the three channels comes to 1.
    node->SetNodeTM(0, zenith);
    const Point3 high = sun->GetRGBColor(0);
    EXPECT_NEAR((high.x + high.y + high.z) / 3.f, 1.f, 1e-3f);
    EXPECT_EQ(SunObject::realisticLuminanceNormaliser(), SunObject::realisticLuminanceNormaliser());
}

} // namespace
} // namespace SunTest

namespace SunTest {
namespace {

/// Saves a block of `version` with the old angles (degrees before 1000), distance and "targeted" flags.
std::vector<std::uint8_t> oldBlock(const DWORD version, const float zenith, const float azimuth) {
    // The values travel as parameter defaults, so the block needs no SetValue() before it is
    // saved. The descriptor lives on the stack, so the block made from it has to be deleted before
    // this function returns.
    ParamBlockDesc2 saved(0, L"VantorSunPb", 0, nullptr, P_VERSION);
    saved.SetVersion(version);
    saved.AddParam(SUN_REMOVED_ZENITH_ANGLE, L"zenith", TYPE_ANGLE, P_ANIMATABLE, 0).Default(zenith);
    saved.AddParam(SUN_REMOVED_AZIMUTH, L"azimuth", TYPE_ANGLE, P_ANIMATABLE, 0).Default(azimuth);
    saved.AddParam(SUN_REMOVED_DISTANCE, L"distance", TYPE_FLOAT, P_ANIMATABLE, 0).Default(42.f);
    // Both the removed flag and the current one are saved as 1, so a 0 after loading can only come
    // from the upgrade.
    saved.AddParam(SUN_REMOVED_TARGETED, L"oldTargeted", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
    saved.AddParam(SUN_TARGETED, L"targeted", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
    IParamBlock2* const source = CreateParameterBlock2(&saved, nullptr);
    MaxStandIn::ChunkWriter writer;
    EXPECT_EQ(source->Save(&writer), IO_OK);
    source->DeleteThis();
    return writer.bytes();
}

TEST_F(SunObjectTest, OldScenesAreUpgradedStepByStep) {
    // The range covers frames 0 to 2, and the loop further down checks the transform at both ends.
    GetCOREInterface()->SetAnimRange(Interval(0, 2 * GetTicksPerFrame()));
    // The steps add up with the age of the block. Version 999 has its 90 degrees turned into
    // radians; 999 and 1000 also get the node rotated and the old distance of 42 taken over. Up to
    // 1001 the targeted flag is cleared, and up to 1002 the two legacy flags are set. Version 1003
    // keeps what it saved.
    const struct {
        DWORD version;
        float zenith;
        bool rotated;
        int targeted;
        int legacy;
    } cases[] = {{999, 90.f, true, 0, 1},
                 {1000, 1.5707964f, true, 0, 1},
                 {1001, 1.5707964f, false, 0, 1},
                 {1002, 1.5707964f, false, 1, 1},
                 {1003, 1.5707964f, false, 1, 0}};
    for (const auto& c : cases) {
        sun = static_cast<SunObject*>(sunClassDesc().Create());
        // The sun has no chunks of its own to read, but its Load() has to run with this reader so
        // that the upgrade is registered there. The reader must live until the callbacks are run.
        MaxStandIn::ChunkReader sunChunks(std::vector<std::uint8_t>{});
        ASSERT_EQ(sun->Load(&sunChunks), IO_OK);
        MaxStandIn::ChunkReader blockChunks(oldBlock(c.version, c.zenith, 0.f));
        ASSERT_EQ(block()->Load(&blockChunks), IO_OK);
        node = GetCOREInterface()->CreateObjectNode(sun);
        Matrix3 placed = TransMatrix(Point3(1.f, 2.f, 3.f));
        node->SetNodeTM(0, placed);
        // The upgrade comes last because it needs both the loaded block and the node that it may
        // rotate.
        sunChunks.runPostLoadCallbacks();

        EXPECT_NEAR(block()->GetFloat(SUN_REMOVED_ZENITH_ANGLE, 0), 1.5707964f, 1e-5f) << c.version;
        EXPECT_EQ(block()->GetInt(SUN_LEGACY_MODE, 0), c.legacy) << c.version;
        EXPECT_EQ(block()->GetInt(SUN_LEGACY_COLOR, 0), c.legacy) << c.version;
        EXPECT_EQ(block()->GetInt(SUN_TARGETED, 0), c.targeted) << c.version;
        EXPECT_FLOAT_EQ(block()->GetFloat(SUN_TARGET_DISTANCE, 0), c.rotated ? 42.f : 0.f) << c.version;
        for (const TimeValue t : {TimeValue(0), TimeValue(2 * GetTicksPerFrame())}) {
            // Row 2 is the node's local Z in world space. The position must survive the rotation,
            // which is why the node was placed away from the origin.
            const Matrix3 tm = node->GetNodeTM(t);
            // A zenith angle of 90 degrees at azimuth 0: the sun looks along +x.
            EXPECT_NEAR(tm.GetRow(2).x, c.rotated ? 1.f : 0.f, 1e-5f) << c.version << " at " << t;
            EXPECT_EQ(tm.GetTrans(), Point3(1.f, 2.f, 3.f)) << c.version;
        }
    }
}

TEST_F(SunObjectTest, ABlockWithoutLoadInformationIsLeftAlone) {
    // This block was created and not loaded, so it has no saved version. Treating that as an old
    // version would wrongly turn legacy mode on.
    sun->upgradeLoadedBlock();
    EXPECT_EQ(block()->GetInt(SUN_LEGACY_MODE, 0), 0);
}

} // namespace
} // namespace SunTest

namespace SunTest {
namespace {

TEST(SunInterfaceTest, TheDaylightSystemSeesASunAndNoSky) {
    FPInterface* const found = sunClassDesc().GetInterface(SUN_NATURAL_LIGHT_INTERFACE_ID);
    // The class descriptor hands out the one shared interface object, so the pointers themselves
    // are compared.
    ASSERT_EQ(found, &sunNaturalLightInterface());
    const struct {
        FunctionID fid;
        int answer;
    } cases[] = {{INaturalLightClass::natLightIsSun, TRUE}, {INaturalLightClass::natLightIsSky, FALSE}, {7, -1}};
    for (const auto& c : cases) {
        FPValue result;
        // Even the function ID 7, which is neither question, reports FPS_OK; only the answer of -1
        // tells it apart.
        EXPECT_EQ(sunNaturalLightInterface().Invoke(c.fid, result), FPS_OK);
        EXPECT_EQ(result.i, c.answer) << c.fid;
    }
}

} // namespace
} // namespace SunTest

namespace SunTest {
namespace {

TEST_F(SunObjectTest, TheFluidSimulatorGetsTheSunsTransformRadianceAndSize) {
    auto* const fluid = static_cast<IScorchSunInterface*>(sun->GetInterface(SCORCH_SUN_INTERFACE_ID));
    ASSERT_NE(fluid, nullptr);
    gammaMgr.Enable(FALSE);
    block()->SetValue(SUN_COLOR_MODE, 0, int(SunColorMode::DIRECT));
    block()->SetValue(SUN_SIZE_MULTIPLIER, 0, 3.f);
    Matrix3 tm;
    Point3 color;
    float size = 0.f;
    // The call fills tm, color and size through references and returns the address of the caller's
    // own size.
    EXPECT_EQ(fluid->getSunLight(0, node, tm, color, size), &size);
    EXPECT_FLOAT_EQ(size, 3.f);
    EXPECT_EQ(tm.GetRow(2), node->GetObjectTM(0).GetRow(2));
    // Even in direct mode this colour is scaled by the realistic normaliser, unlike GetRGBColor(),
    // which returns the direct colour unscaled when gamma is off.
    EXPECT_NEAR(color.y, 0.95f * SunObject::realisticLuminanceNormaliser(), 1e-2f);
}

} // namespace
} // namespace SunTest
