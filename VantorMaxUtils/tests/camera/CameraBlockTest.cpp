// The camera's block "VantorCameraCd": its parameters survive a save and load, and scenes of older block
// versions are upgraded after they load.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"

#include "maxsdk/Gamma.h"
#include "maxsdk/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Tulmar::Vantor;

namespace {

// Stands for an open bound in the table below. Infinity compares equal to itself, so a row with
// INF passes the exact range check when the descriptor declares an infinite bound too.
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float PI = 3.14159265358979f;

// The static_cast checks nothing at run time, so it relies on this class descriptor creating a
// Camera.
Camera* newCamera() {
    return static_cast<Camera*>(cameraClassDesc().Create(FALSE));
}

// Gives each test a fresh camera and two scenes: one to write the camera out, one to read it back.
// A test changes the camera's block, or first swaps in an older one, and then inspects the copy
// that saveAndLoad() returns.
class CameraBlockTest : public testing::Test {
protected:
    void SetUp() override { camera = newCamera(); }
    // The gamma manager is shared by the whole process, so an upgrade test's display gamma would
    // otherwise carry over into later tests. Clearing the scenes ends the use of any reference
    // that saveAndLoad() returned.
    void TearDown() override {
        gammaMgr.ResetDefaults();
        saved.clear();
        loaded.clear();
    }

    /// The camera's block as an older version of the plug-in saved it.
    IParamBlock2& useOlderBlock(const DWORD version) {
        // Same block id, name and class descriptor for every version. addCameraParams() fills in
        // the current parameter list, so the version number is what sets this block apart, not a
        // historical layout.
        auto desc = std::make_unique<ParamBlockDesc2>(0, L"VantorCameraCd", 6117, &cameraClassDesc(), P_VERSION);
        desc->SetVersion(version);
        addCameraParams(*desc);
        IParamBlock2* const block = CreateParameterBlock2(desc.get(), camera);
        // The block was created from this descriptor, so the fixture keeps the descriptor alive
        // past this call. The move must follow the desc.get() above, as it leaves desc null.
        olderDescs.push_back(std::move(desc));
        // From here on the camera holds the older block, so values set through the returned
        // reference are the ones that get saved. Values set on the previous block before this call
        // do not carry over.
        camera->ReplaceReference(0, block);
        return *block;
    }

    // Writes the camera to bytes and loads them into a second scene, so the result is a separate
    // object and not the camera the test edited. The upgrade of an older block happens on the way.
    // Use the returned reference before TearDown() clears the scene.
    Camera& saveAndLoad() {
        saved.add(camera);
        const MaxStandIn::SceneSaveResult file = saved.save();
        EXPECT_EQ(file.error, L"");
        ClassDirectory classes;
        // The loader gets its classes from this directory, so the camera's descriptor has to be in
        // it before load().
        classes.addClass(&cameraClassDesc());
        EXPECT_EQ(loaded.load(file.bytes, classes), L"");
        auto* const copy = dynamic_cast<Camera*>(loaded.roots().at(0));
        EXPECT_NE(copy, nullptr);
        return *copy;
    }

    Camera* camera = nullptr;
    std::vector<std::unique_ptr<ParamBlockDesc2>> olderDescs;
    MaxStandIn::Scene saved;
    MaxStandIn::Scene loaded;
};

// One row of the expected block. An angle's value is in radians while its range is in degrees: fov
// has the value PI / 4 with the range 1 to 179. A NaN value means that the default is not compared
// as a number.
struct Expected {
    ParamID id;
    const wchar_t* name;
    ParamType2 type;
    int flags;
    float value; // stored units
    float low;   // declared (degrees for angles); NaN: no range
    float high;
};

// NaN is unequal even to itself, so rows must be tested with std::isnan; a comparison with NO
// would never match.
constexpr float NO = std::numeric_limits<float>::quiet_NaN();
constexpr int A = P_ANIMATABLE, R = P_RESET_DEFAULT;

// clang-format off
const Expected BLOCK[] = {
    {0, L"targeted", TYPE_BOOL, A | R, 1, NO, NO}, {1, L"showCone", TYPE_INT, A, 1, 0, 2},
    {2, L"showHorizonLine", TYPE_BOOL, A, 0, NO, NO}, {3, L"showEnviroRanges", TYPE_BOOL, A, 0, NO, NO},
    {4, L"targetDistance", TYPE_WORLD, A, 100, 0.0001f, INF}, {5, L"enviroNear", TYPE_WORLD, A, 0, 0, INF},
    {6, L"enviroFar", TYPE_WORLD, A, 10000, 0.0001f, INF}, {7, L"clippingNear", TYPE_WORLD, A, 0, 0, INF},
    {8, L"clippingFar", TYPE_WORLD, A, 10000, 0.0001f, INF}, {9, L"enableClipping", TYPE_BOOL, A, 0, NO, NO},
    {10, L"fovSource", TYPE_INT, A, 0, 0, 1}, {11, L"fov", TYPE_ANGLE, A, PI / 4, 1, 179},
    {12, L"focalLength", TYPE_FLOAT, A, 43.4558f, 0.000001f, 99999}, {13, L"sensorWidth", TYPE_FLOAT, A, 36, 0.001f, 999999},
    {14, L"fStop", TYPE_FLOAT, A, 16, 0.01f, 50}, {15, L"iso", TYPE_FLOAT, A, 100, 0.00001f, INF},
    {16, L"zoomFactor", TYPE_FLOAT, A, 1, 0.01f, 100}, {17, L"shutterParam", TYPE_INT, A, 0, 0, 2},
    {18, L"shutterSpeed", TYPE_FLOAT, A, 50, 0.001f, 99999}, {19, L"shutterAngle", TYPE_ANGLE, A, PI, 0.001f, 99999},
    {20, L"mblurDuration", TYPE_FLOAT, A, 0.5f, 0.001f, 99999}, {21, L"shutterOffset", TYPE_FLOAT, A, 0, -1, 1},
    {22, L"removedParam", TYPE_BOOL, P_OBSOLETE, 0, NO, NO}, {23, L"simpleExposure", TYPE_FLOAT, A, 0, -20, 20},
    {24, L"overrideToneMapping", TYPE_BOOL, A, 0, NO, NO}, {25, L"enableToneMapping", TYPE_BOOL, A, 1, NO, NO},
    {26, L"highlightCompression", TYPE_FLOAT, A, 1, 0.01f, 999}, {27, L"colorTint", TYPE_RGBA, A, 1, NO, NO},
    {28, L"whiteBalance", TYPE_FLOAT, A, 6500, 2000, 99999}, {29, L"contrast", TYPE_FLOAT, A, 1, 0, 99},
    {30, L"saturation", TYPE_FLOAT, A, 0, -1, 1}, {31, L"filmicHighlights", TYPE_FLOAT, A, 0, 0, 1},
    {32, L"filmicShadows", TYPE_FLOAT, A, 0, 0, 1}, {33, L"vignette", TYPE_FLOAT, A, 0, 0, 10},
    {34, L"overrideLut", TYPE_BOOL, A, 0, NO, NO}, {35, L"enableLut", TYPE_BOOL, A, 1, NO, NO},
    {36, L"lutFilename", TYPE_FILENAME, A, NO, NO, NO}, {37, L"lutOpacity", TYPE_FLOAT, A, 1, 0, 1},
    {38, L"overrideBloomGlare", TYPE_BOOL, A, 0, NO, NO}, {39, L"enableBloomGlare", TYPE_BOOL, A, 1, NO, NO},
    {40, L"bloomIntensity", TYPE_FLOAT, A, 1, 0, 100000}, {41, L"glareIntensity", TYPE_FLOAT, A, 1, 0, 100000},
    {42, L"bloomGlareThreshold", TYPE_FLOAT, A, 1, 0, 100000}, {43, L"bloomGlareColorIntensity", TYPE_FLOAT, A, 0.3f, 0, 1},
    {44, L"bloomGlareColorShift", TYPE_FLOAT, A, 0.5f, 0, 1}, {45, L"glareStreakCount", TYPE_INT, A, 3, 1, 8},
    {46, L"glareRotation", TYPE_ANGLE, A, PI / 12, -INF, INF}, {47, L"glareStreakBlur", TYPE_FLOAT, A, 0.2f, 0, 1},
    {48, L"overrideSharpening", TYPE_BOOL, A, 0, NO, NO}, {49, L"enableSharpening", TYPE_BOOL, A, 1, NO, NO},
    {50, L"sharpeningAmount", TYPE_FLOAT, A, 1, 0, 10}, {51, L"sharpeningRadius", TYPE_FLOAT, A, 0.5f, 0, 50},
    {52, L"blurringRadius", TYPE_FLOAT, A, 1.33f, 0, 50}, {53, L"projection", TYPE_INT, A, 1, 0, 5},
    {54, L"cylindricalFov", TYPE_ANGLE, A, PI / 2, 0.0001f, 179}, {55, L"enableVr", TYPE_BOOL, A, 0, NO, NO},
    {56, L"vrEyeSeparation", TYPE_WORLD, A, 63, 0, INF}, {57, L"vrFrontOffset", TYPE_WORLD, A, 0, -INF, INF},
    {58, L"vrConvergenceDistanceSource", TYPE_INT, A, 0, 0, 2}, {59, L"vrConvergenceDistance", TYPE_WORLD, A, 100, 0.000001f, INF},
    {60, L"enableCameraMb", TYPE_BOOL, A, 0, NO, NO}, {61, L"enableGeometryMb", TYPE_BOOL, A, 0, NO, NO},
    {62, L"enableDof", TYPE_BOOL, A, 0, NO, NO}, {63, L"overrideFocusDistance", TYPE_BOOL, A, 0, NO, NO},
    {64, L"dofOverrideSource", TYPE_INT, A, 0, 0, 1}, {65, L"dofOverrideFocusDistance", TYPE_WORLD, A, 100, 0.001f, INF},
    {66, L"dofOverrideFocusNode", TYPE_INODE, 0, NO, NO, NO}, {67, L"overrideBokeh", TYPE_BOOL, A, 0, NO, NO},
    {68, L"bokehType", TYPE_INT, A, 0, 0, 2}, {69, L"bokehBladeCount", TYPE_INT, A, 6, 3, 128},
    {70, L"bokehRotation", TYPE_ANGLE, A, 0, -INF, INF}, {71, L"bokehMap", TYPE_TEXMAP, P_SUBANIM, NO, NO, NO},
    {72, L"autoVerticalTilt", TYPE_BOOL, A, 0, NO, NO}, {73, L"verticalTilt", TYPE_FLOAT, A, 0, -100, 100},
    {74, L"verticalShift", TYPE_FLOAT, A, 0, -100, 100}, {75, L"horizontalTilt", TYPE_FLOAT, A, 0, -100, 100},
    {76, L"horizontalShift", TYPE_FLOAT, A, 0, -100, 100}, {77, L"distortionType", TYPE_INT, A, 1, 1, 2},
    {78, L"distortionAmount", TYPE_FLOAT, A, 0, -1000, 1000}, {79, L"distortionMap", TYPE_TEXMAP, P_SUBANIM, NO, NO, NO},
    {80, L"iconSize", TYPE_FLOAT, A, 1, 0.1f, 10}, {81, L"orthoViewSize", TYPE_WORLD, A, 100, 0.0001f, INF},
    {82, L"overrideVisibility", TYPE_BOOL, A, 0, NO, NO}, {83, L"excludeList", TYPE_INODE_TAB, P_VARIABLE_SIZE | R, NO, NO, NO},
    {84, L"excludeListIncludeMod", TYPE_BOOL, A | R, 0, NO, NO}, {85, L"useLegacyTiltShift", TYPE_BOOL, A | R, 0, NO, NO},
    {86, L"showLegacyUi", TYPE_BOOL, P_INVISIBLE | R, 0, NO, NO}, {87, L"showClipRange", TYPE_BOOL, A, 0, NO, NO},
    {88, L"fisheyeFov", TYPE_ANGLE, A, PI, 1, 360}, {89, L"fisheyeProjection", TYPE_INT, A, 0, 0, 3},
    {90, L"fisheyeFormat", TYPE_INT, A, 0, 0, 2}, {91, L"fisheyeClampToFov", TYPE_BOOL, A, 1, NO, NO},
    {92, L"bloomGlareSize", TYPE_FLOAT, A, 15, 0, 100}, {100, L"exposureSource", TYPE_INT, A, 0, 0, 2},
    {101, L"bokehMapAffectsExposure", TYPE_BOOL, A, 0, NO, NO}, {102, L"bokehCenterBias", TYPE_FLOAT, A, 0, -5, 5},
    {103, L"bokehVignetting", TYPE_FLOAT, A, 0, -3, 3}, {104, L"bokehAnisotropy", TYPE_FLOAT, A, 0, -0.999f, 0.999f},
    {105, L"greenMagentaTint", TYPE_FLOAT, A, 0, -1, 1},
};
// clang-format on

} // namespace

// The two counts catch a parameter added on one side only, and the loop looks each row up by id,
// because ids are not indices: they run from 0 to 92 and then from 100 to 105, which makes 93 + 6
// = 99. Definitions come from the live descriptor, values from the reloaded camera, so an
// untouched camera must come back with its defaults.
TEST_F(CameraBlockTest, DeclaresEveryParameterAndKeepsItsValueThroughSaveAndLoad) {
    ParamBlockDesc2& desc = cameraBlockDesc();
    EXPECT_EQ(std::size(BLOCK), 99u);
    EXPECT_EQ(desc.Count(), 99);
    EXPECT_EQ(desc.version, CAMERA_BLOCK_VERSION);
    // Scene files name an object's class by these two ids, so changing either would cut existing
    // scenes off from this camera.
    EXPECT_EQ(cameraClassDesc().ClassID(), Class_ID(0xa5843284, 0x654834cc));
    EXPECT_EQ(cameraClassDesc().SuperClassID(), SClass_ID(0x20));
    Camera& copy = saveAndLoad();
    IParamBlock2* const block = copy.GetParamBlock(0);
    for (const Expected& row : BLOCK) {
        SCOPED_TRACE(row.id);
        const ParamDef& def = desc.GetParamDef(row.id);
        EXPECT_EQ(std::wstring(def.int_name.data()), row.name);
        EXPECT_EQ(def.type, row.type);
        // Only the flags the block declares; the descriptor adds its own (has a default, has a range).
        constexpr int declared =
            P_ANIMATABLE | P_RESET_DEFAULT | P_INVISIBLE | P_SUBANIM | P_VARIABLE_SIZE | P_OBSOLETE;
        EXPECT_EQ(def.flags & declared, row.flags);
        if (!std::isnan(row.low)) {
            // The range bounds are unions of an integer and a float, so the member read must fit
            // the type. The bounds 1 and 8 of glareStreakCount would be meaningless if read as
            // floats.
            const bool integral = row.type == TYPE_INT;
            EXPECT_EQ(integral ? float(def.range_low.i) : def.range_low.f, row.low);
            EXPECT_EQ(integral ? float(def.range_high.i) : def.range_high.f, row.high);
        }
        // File name, node, map and node list rows have no single number to compare.
        if (std::isnan(row.value)) {
            continue;
        }
        if (row.type == TYPE_BOOL || row.type == TYPE_INT) {
            EXPECT_EQ(block->GetInt(row.id, 0), int(row.value));
        } else if (row.type == TYPE_RGBA) {
            // The row's single number cannot describe a colour, so the expected white is written
            // out here.
            EXPECT_EQ(block->GetColor(row.id, 0), Color(1.f, 1.f, 1.f));
        } else if (row.id == CAM_VR_EYE_SEPARATION) {
            // A new camera sets the default 63 millimetres in scene units (inches here).
            EXPECT_FLOAT_EQ(block->GetFloat(row.id, 0), float(row.value / 25.4));
        } else {
            EXPECT_FLOAT_EQ(block->GetFloat(row.id, 0), row.value);
        }
    }
    EXPECT_EQ(desc.GetParamDef(CAM_LUT_FILENAME).TagValue(0xC0000017), 7);
    // The loop skipped this list because its value is NaN, so its emptiness is checked here.
    EXPECT_EQ(block->Count(CAM_EXCLUDE_LIST), 0);
}

// The valid projections are 0 to 5. A stored 9 must read as the default 1, not be clamped to 5,
// while 4 is in range and comes back unchanged.
TEST_F(CameraBlockTest, ReadsAnIntegerOutsideItsRangeAsTheDefault) {
    camera->GetParamBlock(0)->SetValue(CAM_PROJECTION, 0, 9);
    EXPECT_EQ(camera->intParam(CAM_PROJECTION, 0), 1);
    camera->GetParamBlock(0)->SetValue(CAM_PROJECTION, 0, 4);
    EXPECT_EQ(camera->intParam(CAM_PROJECTION, 0), 4);
}

// The first check covers a camera whose projection was never set. The loop then changes one camera
// repeatedly, so the icon has to follow each new value; 0, 1 and 5 share a vertex count. After
// loading, 192 shows that the icon follows the saved projection 3, since the default one would
// give 327.
TEST_F(CameraBlockTest, BuildsTheIconOfItsProjection) {
    EXPECT_EQ(camera->iconMesh().getNumVerts(), 327);
    for (const auto& [projection, vertices] : {std::pair{0, 327}, {1, 327}, {2, 360}, {3, 192}, {4, 208}, {5, 327}}) {
        camera->GetParamBlock(0)->SetValue(CAM_PROJECTION, 0, projection);
        EXPECT_EQ(camera->iconMesh().getNumVerts(), vertices) << projection;
    }
    camera->GetParamBlock(0)->SetValue(CAM_PROJECTION, 0, 3);
    EXPECT_EQ(saveAndLoad().iconMesh().getNumVerts(), 192);
}

// Walks through the two switches. By default the override is off and the effect on, which gives
// false; both on gives true; override on with the effect off gives false again.
TEST_F(CameraBlockTest, AnswersBloomAndGlareOnlyWhenOverriddenAndOn) {
    IParamBlock2* const block = camera->GetParamBlock(0);
    EXPECT_FALSE(camera->isBloomGlareOverridden(0));
    block->SetValue(CAM_OVERRIDE_BLOOM_GLARE, 0, 1);
    EXPECT_TRUE(camera->isBloomGlareOverridden(0));
    block->SetValue(CAM_ENABLE_BLOOM_GLARE, 0, 0);
    EXPECT_FALSE(camera->isBloomGlareOverridden(0));
}

// The fields up to gammaOn are what the test sets up, the rest what it expects after loading. The
// flag legacy covers both the legacy tilt-shift switch and the legacy UI switch.
struct UpgradeCase {
    const char* name;
    DWORD version;
    float verticalShift;
    bool animateAutoTilt;
    bool gammaOn;
    bool legacy;
    float anisotropy;
    float shutterOffset; // from 0.75
    float tint;          // from 0.5 at display gamma 2.2
};

// Adds the case parameter to the camera fixture, so the upgrade tests share its helpers and its
// gamma reset.
class CameraUpgradeTest : public CameraBlockTest, public testing::WithParamInterface<UpgradeCase> {};

TEST_P(CameraUpgradeTest, ConvertsWhatItsVersionNeeds) {
    const UpgradeCase& c = GetParam();
    // Must come before the values are set, because it replaces the block they belong in.
    IParamBlock2& old = useOlderBlock(c.version);
    old.SetValue(CAM_VERTICAL_SHIFT, 0, c.verticalShift);
    // This value, the shutter offset and the tint are the same in every case, so differing results
    // come from the version or the gamma setting.
    old.SetValue(CAM_BOKEH_ANISOTROPY, 0, 0.5f);
    old.SetValue(CAM_SHUTTER_OFFSET, 0, 0.75f);
    old.SetValue(CAM_COLOR_TINT, 0, Color(0.5f, 0.5f, 0.5f));
    // With animation on, setting a value at a time other than 0 creates a key. Time 4800 is one
    // second in ticks. Suspending first and resuming last leaves the global animate state as it
    // was.
    if (c.animateAutoTilt) {
        SuspendAnimate();
        AnimateOn();
        old.SetValue(CAM_AUTO_VERTICAL_TILT, 4800, 1);
        AnimateOff();
        ResumeAnimate();
    }
    // Set before the load, because the tint's conversion depends on the gamma state at that
    // moment.
    gammaMgr.Enable(c.gammaOn);
    gammaMgr.SetDisplayGamma(2.2f);
    IParamBlock2* const block = saveAndLoad().GetParamBlock(0);
    EXPECT_EQ(block->GetInt(CAM_USE_LEGACY_TILT_SHIFT, 0), c.legacy ? 1 : 0);
    EXPECT_EQ(block->GetInt(CAM_SHOW_LEGACY_UI, 0), c.legacy ? 1 : 0);
    EXPECT_FLOAT_EQ(block->GetFloat(CAM_BOKEH_ANISOTROPY, 0), c.anisotropy);
    EXPECT_FLOAT_EQ(block->GetFloat(CAM_SHUTTER_OFFSET, 0), c.shutterOffset);
    // One channel is enough as the tint is grey. The tolerance absorbs rounding in the power
    // function.
    EXPECT_NEAR(block->GetColor(CAM_COLOR_TINT, 0).r, c.tint, 1e-6f);
}

// About 0.2176, the mid-grey 0.5 raised to the display gamma 2.2.
const float GAMMA_TINT = std::pow(0.5f, 2.2f);

// The cases sit on both sides of each version step. Tilt-shift turns legacy at 68455 and below, if
// a shift is set or the automatic tilt is animated, but not at 68456. Anisotropy is reset up to
// 68456 and kept from 68457. The shutter offset is converted up to 68457, the tint up to 68458 and
// only with gamma on. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Versions, CameraUpgradeTest,
    testing::Values(UpgradeCase{"TiltShiftUsed", 68455, 0.5f, false, true, true, 0.f, 0.5f, GAMMA_TINT},
                    UpgradeCase{"TiltShiftUnused", 68455, 0.f, false, true, false, 0.f, 0.5f, GAMMA_TINT},
                    UpgradeCase{"AutoTiltAnimated", 68454, 0.f, true, true, true, 0.f, 0.5f, GAMMA_TINT},
                    UpgradeCase{"V68456", 68456, 0.5f, false, true, false, 0.f, 0.5f, GAMMA_TINT},
                    UpgradeCase{"V68457", 68457, 0.f, false, true, false, 0.5f, 0.5f, GAMMA_TINT},
                    UpgradeCase{"V68458", 68458, 0.f, false, true, false, 0.5f, 0.75f, GAMMA_TINT},
                    UpgradeCase{"V68459", 68459, 0.5f, false, true, false, 0.5f, 0.75f, 0.5f},
                    UpgradeCase{"GammaOff", 68458, 0.f, false, false, false, 0.5f, 0.75f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });
