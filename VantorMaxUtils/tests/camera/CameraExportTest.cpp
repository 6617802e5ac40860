// What the renderer reads of the camera: the override table it writes into the render settings, its visibility list
// and its motion blur.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"

#include "LightFixture.h"

#include "maxsdk/Gamma.h"
#include "maxsdk/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// The render settings' override table, as the renderer's settings keep it.
class OverrideTable : public ISettingsOverrides {
public:
    void setOverride(const i32 id, const Property& value) override { entries[id] = value; }
    void clearOverrides() override { entries.clear(); }

    // Reduces the table to its keys, so a test can compare which overrides were written without
    // also fixing their values.
    std::set<i32> ids() const {
        std::set<i32> result;
        for (const auto& [id, value] : entries) {
            result.insert(id);
        }
        return result;
    }

    std::map<i32, Property> entries;
};

// Gives each test a fresh camera and direct access to its parameter block, so tests set parameters
// through block and read the outcome from the camera's export methods. The same table object
// serves every call within one test, which lets a test see whether a later call drops what an
// earlier one wrote.
class CameraExportTest : public testing::Test {
protected:
    void SetUp() override {
        camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        scene.add(camera);
        block = camera->GetParamBlock(0);
    }
    void TearDown() override {
        // Gamma and frame rate are application-wide settings, not part of the camera. Tests here
        // switch the display gamma to 2 and the frame rate to 25, and without this reset those
        // values would carry over into whichever test runs next.
        gammaMgr.ResetDefaults();
        SetFrameRate(30);
        scene.clear();
    }
    MaxStandIn::Scene scene; // keeps the camera while the tests' dependents come and go
    Camera* camera = nullptr;
    IParamBlock2* block = nullptr;
    OverrideTable table;
};

struct SwitchCase {
    const char* name;
    ParamID overrideSwitch;
    std::set<i32> ids;
};

class CameraOverrideSwitches : public CameraExportTest, public testing::WithParamInterface<SwitchCase> {};

// The ids expected in the table even with the four override switches off and exposure source 0.
// Every expectation on the table starts from this set and adds to it.
const std::set<i32> ALWAYS = {341, 342, 343};

// Switches one group on, exports, then switches it off and exports into the same table. The second
// comparison holds only if applyPostprocessOverrides empties the table first. If it merely added
// entries, the ids of the group would still be there.
TEST_P(CameraOverrideSwitches, AddTheirIdsAndASecondCallKeepsNoEarlierEntry) {
    const SwitchCase& c = GetParam();
    block->SetValue(c.overrideSwitch, 0, 1);
    camera->applyPostprocessOverrides(0, table);
    std::set<i32> expected = ALWAYS;
    expected.insert(c.ids.begin(), c.ids.end());
    EXPECT_EQ(table.ids(), expected);
    block->SetValue(c.overrideSwitch, 0, 0);
    camera->applyPostprocessOverrides(0, table);
    EXPECT_EQ(table.ids(), ALWAYS);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CameraOverrideSwitches,
    testing::Values(
        SwitchCase{"ToneMapping", CAM_OVERRIDE_TONE_MAPPING, {331, 332, 333, 339, 344, 346, 347, 348, 349, 891}},
        SwitchCase{"Lut", CAM_OVERRIDE_LUT, {364, 384, 366}},
        SwitchCase{"BloomGlare", CAM_OVERRIDE_BLOOM_GLARE, {368, 387, 353, 354, 355, 356, 357, 358, 359, 360}},
        SwitchCase{"Sharpening", CAM_OVERRIDE_SHARPENING, {383, 379, 380, 382}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraExportTest, WritesTheExposureOfItsSource) {
    block->SetValue(CAM_SIMPLE_EXPOSURE, 0, 2.5f);
    // Only the first element names std::pair, because the braced ones after it cannot be deduced
    // on their own. The table is shared by the three rounds, so going from source 1 to source 2
    // also requires id 340 to disappear again.
    for (const auto& [source, ids] : {std::pair{0, std::set<i32>{}}, {1, {340, 345}}, {2, {345}}}) {
        block->SetValue(CAM_EXPOSURE_SOURCE, 0, source);
        camera->applyPostprocessOverrides(0, table);
        std::set<i32> expected = ALWAYS;
        expected.insert(ids.begin(), ids.end());
        EXPECT_EQ(table.ids(), expected) << source;
        if (source == 1) {
            EXPECT_FALSE(table.entries.at(345).asBool());
            EXPECT_FLOAT_EQ(table.entries.at(340).asFloat(), 2.5f);
        } else if (source == 2) {
            EXPECT_TRUE(table.entries.at(345).asBool());
        }
    }
}

TEST_F(CameraExportTest, WritesTheValuesInTheRenderSettingsUnits) {
    gammaMgr.Enable(TRUE);
    // With a display gamma of 2 the tint is expected as its square root per channel: 0.25 becomes
    // 0.25^(1/2) = 0.5, while 0 and 1 map to themselves. Gamma has to be enabled before the
    // export, since the conversion happens there.
    gammaMgr.SetDisplayGamma(2.f);
    block->SetValue(CAM_OVERRIDE_TONE_MAPPING, 0, 1);
    block->SetValue(CAM_COLOR_TINT, 0, Color(0.25f, 1.f, 0.f));
    block->SetValue(CAM_OVERRIDE_BLOOM_GLARE, 0, 1);
    block->SetValue(CAM_GLARE_STREAK_COUNT, 0, 5);
    block->SetValue(CAM_OVERRIDE_LUT, 0, 1);
    block->SetValue(CAM_LUT_FILENAME, 0, L"/luts/warm.cube");
    block->SetValue(CAM_ISO, 0, 400.f);
    camera->applyPostprocessOverrides(0, table);
    EXPECT_EQ(table.entries.at(344).asRgb(), Rgb(0.5f, 1.f, 0.f));
    EXPECT_NEAR(table.entries.at(356).asFloat(), 15.f, 1e-4f) << "the default 15 degrees, in degrees";
    EXPECT_EQ(table.entries.at(355).asInt(), 5);
    EXPECT_EQ(table.entries.at(384).asString(), String(u"/luts/warm.cube"));
    EXPECT_FLOAT_EQ(table.entries.at(341).asFloat(), 400.f);
    EXPECT_FLOAT_EQ(table.entries.at(342).asFloat(), 16.f);
    EXPECT_FLOAT_EQ(table.entries.at(343).asFloat(), 50.f);
}

// No node is ever put into the list here, so the test separates two states a caller must not
// confuse: no value at all while the override is off, and a present list, possibly empty, once it
// is on.
TEST_F(CameraExportTest, GivesNoVisibilityListWhileTheOverrideIsOff) {
    EXPECT_FALSE(camera->getIncludeExcludeList(0).has_value());
    block->SetValue(CAM_OVERRIDE_VISIBILITY, 0, 1);
    block->SetValue(CAM_EXCLUDE_LIST_INCLUDE_MOD, 0, 1);
    const Optional<ExcludedNodes> list = camera->getIncludeExcludeList(0);
    ASSERT_TRUE(list.has_value());
}

TEST_F(CameraExportTest, OpensTheShutterForTheTimeOfTheChosenParameter) {
    SetFrameRate(25);
    struct Case {
        int shutterParam;
        float seconds;
    };
    // Half a turn of the shutter at 25 frames per second is half of 0.04 s, so 0.02 s. All three
    // choices of CAM_SHUTTER_PARAM are expected to give that same time. Only geometry blur is
    // switched on, so the camera blur flag must stay false in each round.
    block->SetValue(CAM_SHUTTER_ANGLE, 0, 3.14159265f);
    block->SetValue(CAM_SHUTTER_OFFSET, 0, -0.5f);
    block->SetValue(CAM_ENABLE_GEOMETRY_MB, 0, 1);
    for (const Case c : {Case{0, 0.02f}, {1, 0.02f}, {2, 0.02f}}) {
        block->SetValue(CAM_SHUTTER_PARAM, 0, c.shutterParam);
        const CameraMotionBlurSettings blur = camera->getMotionBlurSettings(0);
        EXPECT_NEAR(blur.shutterTime, c.seconds, 1e-7f) << c.shutterParam;
        EXPECT_FALSE(blur.cameraMotionBlur);
        EXPECT_TRUE(blur.geometryMotionBlur);
        EXPECT_FLOAT_EQ(blur.shutterOffset, -0.5f);
    }
}

/// A map of one colour everywhere.
class ConstantMap : public LightTest::TestMap {
public:
    // Ignores the shading context, so the result does not depend on where or how often the map is
    // sampled and a test may check any single pixel.
    AColor EvalColor(ShadeContext&) override { return AColor(0.5f, 0.25f, 1.f, 1.f); }
    Class_ID ClassID() override { return Class_ID(0x7e571044, 0x1); }
    RefTargetHandle Clone(RemapDir&) override { return new ConstantMap; }
};

constexpr float DEGREES = 3.14159265f / 180.f;

// Runs fillCameraData into a data object that lives for the whole test. Members a call does not
// write keep the value of an earlier call, so tests that need to tell written from left over
// either seed a member beforehand or use a new CameraData.
class CameraDataFill : public CameraExportTest {
protected:
    void fill(const Interval motionBlur = Interval(0, 0), const int bokehResolution = 16) {
        camera->fillCameraData(0, motionBlur, bokehResolution, table, data);
    }
    CameraData data;
};

TEST_F(CameraDataFill, WritesTheFilmWidthInSceneUnitsAndAddsTheDepthOfFieldSwitch) {
    int type = 0;
    float scale = 0.f;
    GetCOREInterface()->GetMasterUnitInfo(&type, &scale);
    // The master unit is a global setting, so it is saved above and put back right after the fill.
    // In centimetres the film width is expected as 3.6, which is 36 mm.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_CENTIMETERS, 1.f);
    block->SetValue(CAM_ENABLE_DOF, 0, 1);
    fill();
    GetCOREInterface()->SetMasterUnitInfo(type, scale);
    EXPECT_FLOAT_EQ(data.get(data.sensorWidth), 3.6f);
    EXPECT_TRUE(data.get(data.dofEnabled));
    std::set<i32> expected = ALWAYS;
    // Since applyPostprocessOverrides drops earlier entries, fillCameraData has to write id 1024
    // after calling it. In the opposite order the depth of field switch would be lost.
    expected.insert(1024);
    EXPECT_EQ(table.ids(), expected) << "the post-processing overrides, then the depth of field switch";
    EXPECT_TRUE(table.entries.at(1024).asBool());
}

// The near and far parameters are set before the first fill but must have no effect until the
// switch is on. Until then the range is 0 to 1e30, in practice no clipping.
TEST_F(CameraDataFill, ClipsOnlyWhenClippingIsOn) {
    block->SetValue(CAM_CLIPPING_NEAR, 0, 2.f);
    block->SetValue(CAM_CLIPPING_FAR, 0, 20.f);
    fill();
    EXPECT_EQ(data.get(data.nearClip), 0.f);
    EXPECT_EQ(data.get(data.farClip), 1e30f);
    block->SetValue(CAM_ENABLE_CLIPPING, 0, 1);
    fill();
    EXPECT_EQ(data.get(data.nearClip), 2.f);
    EXPECT_EQ(data.get(data.farClip), 20.f);
}

TEST_F(CameraDataFill, LimitsTheFisheyeFieldOfViewToWhatItsProjectionShows) {
    struct Case {
        int fisheyeProjection;
        float degrees, mapping, fov;
    };
    block->SetValue(CAM_PROJECTION, 0, int(CameraProjection::FISHEYE));
    block->SetValue(CAM_FISHEYE_FORMAT, 0, 2);
    // Each projection has its own limit. Projection 3 cuts 360 degrees to 6.265732, which is 359
    // degrees, and projection 2 cuts 270 to 180. Projection 0 lets the full 360 through, and
    // projection 1 leaves 200 as it is. The mapping value is picked by the projection alone.
    for (const Case c : {Case{3, 360.f, 0.5f, 6.265732f}, {2, 270.f, -1.f, 3.14159265f}, {0, 360.f, 0.f, 6.2831853f},
                         {1, 200.f, -0.5f, 200.f * DEGREES}}) {
        block->SetValue(CAM_FISHEYE_PROJECTION, 0, c.fisheyeProjection);
        block->SetValue(CAM_FISHEYE_FOV, 0, c.degrees * DEGREES);
        fill();
        EXPECT_EQ(data.get(data.type), CameraType::FISHEYE);
        EXPECT_FLOAT_EQ(data.get(data.fisheyeMapping), c.mapping) << c.fisheyeProjection;
        EXPECT_FLOAT_EQ(data.get(data.fisheyeFov).staticValue(), c.fov) << c.fisheyeProjection;
        EXPECT_EQ(data.get(data.fisheyeFormat), FisheyeFormat::FULL_FRAME);
    }
}

TEST_F(CameraDataFill, EnablesVrOnlyForProjectionsThatSupportItAndConvergesAtTheChosenDistance) {
    block->SetValue(CAM_ENABLE_VR, 0, 1);
    block->SetValue(CAM_VR_EYE_SEPARATION, 0, 6.f);
    block->SetValue(CAM_VR_CONVERGENCE_DISTANCE, 0, 40.f);
    block->SetValue(CAM_TARGET_DISTANCE, 0, 70.f);
    fill();
    EXPECT_FALSE(data.get(data.vrEnabled)) << "a perspective camera renders no VR";
    // The block holds 6, so reading 6.5 shows that a perspective camera leaves the VR members at
    // the value CameraData starts with.
    EXPECT_EQ(data.get(data.vrEyeSeparation), 6.5f) << "unwritten";
    block->SetValue(CAM_PROJECTION, 0, int(CameraProjection::SPHERICAL));
    for (const auto& [source, distance] : {std::pair{0, 1e30f}, {1, 40.f}, {2, 70.f}}) {
        // A new object for each round, so that vrEnabled and the distance can only come from this
        // call. Source 0 gives 1e30, source 1 the convergence parameter and source 2 the camera's
        // target distance.
        CameraData fresh;
        block->SetValue(CAM_VR_CONVERGENCE_SOURCE, 0, source);
        camera->fillCameraData(0, Interval(0, 0), 16, table, fresh);
        EXPECT_TRUE(fresh.get(fresh.vrEnabled));
        EXPECT_EQ(fresh.get(fresh.vrEyeSeparation), 6.f);
        EXPECT_EQ(fresh.get(fresh.vrConvergenceDistance), distance) << source;
    }
}

TEST_F(CameraDataFill, FallsBackToACircularBokehWithoutItsMapAndSamplesTheMapAtTheBokehResolution) {
    block->SetValue(CAM_BOKEH_ROTATION, 0, 30.f * DEGREES);
    block->SetValue(CAM_BOKEH_TYPE, 0, 2);
    fill();
    EXPECT_EQ(data.get(data.bokehType), BokehType::CIRCULAR) << "no bokeh override";
    block->SetValue(CAM_OVERRIDE_BOKEH, 0, 1);
    // Seeds a rotation that differs from the expected one. Reading 0 afterwards proves that the
    // circular fallback resets the rotation and does not just leave it alone.
    data.set(data.bokehRotation, 1.f);
    fill();
    EXPECT_EQ(data.get(data.bokehType), BokehType::CIRCULAR) << "custom without a map";
    EXPECT_EQ(data.get(data.bokehRotation), 0.f);

    block->SetValue(CAM_BOKEH_MAP, 0, new ConstantMap);
    block->SetValue(CAM_BOKEH_MAP_AFFECTS_EXPOSURE, 0, 1);
    // The resolution argument sets both sides of the sampled image: 8 by 8 gives 64 pixels, so
    // index 63 is the last one.
    fill(Interval(0, 0), 8);
    EXPECT_EQ(data.get(data.bokehType), BokehType::TEXMAP);
    const ColorImage image = data.get(data.bokehImage);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 8);
    ASSERT_EQ(image.pixels.size(), 64);
    EXPECT_EQ(image.pixels[63], Rgb(0.5f, 0.25f, 1.f, 1.f));
    EXPECT_TRUE(data.get(data.bokehImageAffectsExposure));

    block->SetValue(CAM_BOKEH_TYPE, 0, 1);
    block->SetValue(CAM_BOKEH_BLADE_COUNT, 0, 5);
    fill();
    EXPECT_EQ(data.get(data.bokehType), BokehType::BLADED);
    EXPECT_EQ(data.get(data.bokehBlades), 5);
    EXPECT_FLOAT_EQ(data.get(data.bokehRotation), 30.f * DEGREES);
}

TEST_F(CameraDataFill, DistortsOnlyWithAnAmountOrAMap) {
    struct Case {
        int type;
        float amount;
        bool map;
        DistortionType expected;
    };
    for (const Case c : {Case{1, 0.f, false, DistortionType::NONE}, {1, -0.2f, false, DistortionType::CUBIC},
                         {2, 0.f, false, DistortionType::NONE}, {2, 0.f, true, DistortionType::TEXMAP}}) {
        block->SetValue(CAM_DISTORTION_TYPE, 0, c.type);
        block->SetValue(CAM_DISTORTION_AMOUNT, 0, c.amount);
        block->SetValue(CAM_DISTORTION_MAP, 0, c.map ? new ConstantMap : nullptr);
        fill();
        EXPECT_EQ(data.get(data.distortionType), c.expected) << c.type << " " << c.amount;
    }
    // The last round of the loop was the one with a map, so its image is still in data. Its size
    // is 300 by 300 although fill passes a bokeh resolution of 16, so the two resolutions are
    // independent.
    EXPECT_EQ(data.get(data.distortionImage).width, 300);
    EXPECT_EQ(data.get(data.distortionImage).height, 300);
    block->SetValue(CAM_DISTORTION_TYPE, 0, 1);
    block->SetValue(CAM_DISTORTION_AMOUNT, 0, -0.2f);
    fill();
    EXPECT_FLOAT_EQ(data.get(data.distortionAmount), -0.2f);
}

TEST_F(CameraDataFill, SamplesTheTimeSampledMembersOverTheShutterIntervalOrOnceAtTheTime) {
    AnimateOn();
    block->SetValue(CAM_ORTHO_VIEW_SIZE, 0, 10.f);
    block->SetValue(CAM_ORTHO_VIEW_SIZE, 160, 170.f);
    block->SetValue(CAM_OVERRIDE_FOCUS_DISTANCE, 0, 1);
    block->SetValue(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, 0, 5.f);
    block->SetValue(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, 160, 165.f);
    AnimateOff();
    // The number of samples already in a member tells fillCameraData how many to write. Three
    // samples over the interval 0 to 160 fall on times 0, 80 and 160, and a single one falls on 0,
    // not on the time 80 passed as first argument. Members left static are evaluated at 80.
    data.set(data.orthoWidth, AnimatedType<f32>(Stack<f32>{0.f, 0.f, 0.f}));
    data.set(data.focusDistance, AnimatedType<f32>(Stack<f32>{0.f}));
    camera->fillCameraData(80, Interval(0, 160), 16, table, data);
    const AnimatedType<f32> widths = data.get(data.orthoWidth);
    ASSERT_EQ(widths.sampleCount(), 3);
    EXPECT_NEAR(widths.samples()[0], 10.f, 1e-3f);
    // The middle sample is compared with the block's own value at time 80, because the animation
    // between two keys need not be linear.
    EXPECT_NEAR(widths.samples()[1], block->GetFloat(CAM_ORTHO_VIEW_SIZE, 80), 1e-3f);
    EXPECT_NEAR(widths.samples()[2], 170.f, 1e-3f);
    EXPECT_GT(widths.samples()[1], 10.f);
    EXPECT_LT(widths.samples()[1], 170.f);
    const AnimatedType<f32> focus = data.get(data.focusDistance);
    ASSERT_EQ(focus.sampleCount(), 1);
    EXPECT_NEAR(focus.samples()[0], 5.f, 1e-3f) << "one sample takes the interval start";
    EXPECT_TRUE(data.get(data.fieldOfView).isStatic());
    EXPECT_FLOAT_EQ(data.get(data.fieldOfView).staticValue(), camera->getPerspectiveFov(80));
}

} // namespace

namespace {

using CameraGeometryTest = CameraExportTest;

TEST_F(CameraGeometryTest, LimitsThePerspectiveFieldOfView) {
    struct Case {
        float fovDegrees, zoom, expected;
    };
    // The zoom divides the angle: 90 degrees at zoom 2 gives 45, or 0.7853982. The result is then
    // kept between 0.001 and pi - 0.001: 179 degrees at zoom 0.01 would be 17900 degrees and ends
    // at 3.1405928, and 1 degree at zoom 100 would be about 0.00017 and ends at 0.001.
    for (const Case c : {Case{90.f, 2.f, 0.7853982f}, {179.f, 0.01f, 3.1405928f}, {1.f, 100.f, 0.001f}}) {
        block->SetValue(CAM_FOV, 0, c.fovDegrees * 3.14159265f / 180.f);
        block->SetValue(CAM_ZOOM_FACTOR, 0, c.zoom);
        EXPECT_FLOAT_EQ(camera->getPerspectiveFov(0), c.expected) << c.fovDegrees << " at zoom " << c.zoom;
        EXPECT_FLOAT_EQ(camera->GetFOV(0), c.expected);
    }
}

TEST_F(CameraGeometryTest, AnOrthographicCameraTurnsItsFieldOfViewIntoItsViewSize) {
    block->SetValue(CAM_PROJECTION, 0, 0);
    block->SetValue(CAM_TARGET_DISTANCE, 0, 50.f);
    // The view size is the width seen at the target distance: 2 * 50 * tan(45 degrees) = 100.
    // GetFOV goes the other way, 2 * atan(100 / (2 * 50)), and a view size of 0 is raised to the
    // lower limit of 0.001.
    camera->SetFOV(0, 3.14159265f / 2.f);
    EXPECT_FLOAT_EQ(block->GetFloat(CAM_ORTHO_VIEW_SIZE, 0), 100.f);
    EXPECT_FLOAT_EQ(block->GetFloat(CAM_FOV, 0), 3.14159265f / 4.f) << "the perspective field of view stays";
    EXPECT_FLOAT_EQ(camera->GetFOV(0), 3.14159265f / 2.f);
    block->SetValue(CAM_ORTHO_VIEW_SIZE, 0, 0.f);
    EXPECT_FLOAT_EQ(camera->GetFOV(0), 0.001f);
}

TEST_F(CameraGeometryTest, WidensTheFisheyeByItsProjection) {
    for (const auto& [projection, limit] :
         {std::pair{0, 6.2831853f}, {1, 6.2831853f}, {2, 3.14159265f}, {3, 6.265732f}}) {
        block->SetValue(CAM_FISHEYE_PROJECTION, 0, projection);
        EXPECT_FLOAT_EQ(camera->getMaxFisheyeFov(), limit) << projection;
    }
}

TEST_F(CameraGeometryTest, SeparatesTheEyesBy63MillimetresInSceneUnits) {
    int type = 0;
    float scale = 0.f;
    GetCOREInterface()->GetMasterUnitInfo(&type, &scale);
    for (const auto& [unit, separation] : {std::pair{UNITS_MILLIMETERS, 63.f}, {UNITS_METERS, 0.063f}}) {
        GetCOREInterface()->SetMasterUnitInfo(unit, 1.f);
        // The separation is worked out in scene units when a camera is created, so the fixture's
        // camera, made before the unit changed, cannot be used. This one never joins the scene and
        // is deleted by hand.
        Camera* const fresh = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        EXPECT_FLOAT_EQ(fresh->GetParamBlock(0)->GetFloat(CAM_VR_EYE_SEPARATION, 0), separation) << unit;
        fresh->DeleteThis();
    }
    GetCOREInterface()->SetMasterUnitInfo(type, scale);
}

} // namespace

namespace {

/// Records the camera messages a dependent of the camera receives.
class MessageRecorder : public ReferenceMaker {
public:
    explicit MessageRecorder(ReferenceTarget* target) { ReplaceReference(0, target); }
    // The reference must be dropped here, while this class's overrides are still in place. In the
    // base destructor GetReference and SetReference would no longer reach them, and the camera
    // would go on notifying a dead object.
    ~MessageRecorder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        // Relies on the camera messages having consecutive values with these two at the ends. A
        // camera message numbered outside the range would go unrecorded.
        if (message >= REFMSG_CAMERA_CHANGED && message <= REFMSG_CAMERA_POSTPROCESS_CHANGED) {
            messages.push_back(message);
        }
        return REF_SUCCEED;
    }
    std::vector<RefMessage> messages;

private:
    RefTargetHandle mTarget = nullptr;
};

struct MessageCase {
    const char* name;
    ParamID changed;
    ParamID switchOn; // -1: none
    std::vector<RefMessage> expected;
};

class CameraChangeMessages : public CameraExportTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(CameraChangeMessages, TellWhatTheChangeTouched) {
    const MessageCase& c = GetParam();
    if (c.switchOn >= 0) {
        block->SetValue(c.switchOn, 0, 1);
    }
    // Attached only after the switch is set, so the message caused by the switch itself is not
    // recorded.
    MessageRecorder recorder(camera);
    if (block->GetDesc()->GetParamDef(c.changed).type == TYPE_INT) {
        block->SetValue(c.changed, 0, 2);
    } else {
        block->SetValue(c.changed, 0, 0.5f);
    }
    // The parameters the accessor links to the changed one send the same message.
    std::vector<RefMessage> distinct = recorder.messages;
    // std::unique merges only neighbouring repeats, so a different message in between would still
    // show up and fail the comparison.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, c.expected);
}

// A parameter listed twice sends a message that depends on a switch. The f-stop counts as a
// general camera change only with depth of field on, and the shutter speed as a shutter change
// only with motion blur on. Otherwise both affect post-processing alone.
INSTANTIATE_TEST_SUITE_P(
    Params, CameraChangeMessages,
    testing::Values(MessageCase{"IconSize", CAM_ICON_SIZE, -1, {}}, MessageCase{"ShowCone", CAM_SHOW_CONE, -1, {}},
                    MessageCase{"Contrast", CAM_CONTRAST, -1, {REFMSG_CAMERA_POSTPROCESS_CHANGED}},
                    MessageCase{"Fov", CAM_FOV, -1, {REFMSG_CAMERA_CHANGED}},
                    MessageCase{"FStopWithDof", CAM_F_STOP, CAM_ENABLE_DOF, {REFMSG_CAMERA_CHANGED}},
                    MessageCase{"FStopWithoutDof", CAM_F_STOP, -1, {REFMSG_CAMERA_POSTPROCESS_CHANGED}},
                    MessageCase{"ShutterSpeedWithBlur",
                                CAM_SHUTTER_SPEED,
                                CAM_ENABLE_GEOMETRY_MB,
                                {REFMSG_CAMERA_SHUTTER_OR_VISIBILITY_CHANGED}},
                    MessageCase{"ShutterSpeedWithoutBlur", CAM_SHUTTER_SPEED, -1, {REFMSG_CAMERA_POSTPROCESS_CHANGED}},
                    MessageCase{"ShutterParamWithBlur",
                                CAM_SHUTTER_PARAM,
                                CAM_ENABLE_CAMERA_MB,
                                {REFMSG_CAMERA_SHUTTER_OR_VISIBILITY_CHANGED}},
                    MessageCase{"ShutterParamWithoutBlur", CAM_SHUTTER_PARAM, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Asking for another type is accepted quietly: nothing is thrown, the type stays 0, the angle is
// not converted and dependents hear nothing.
TEST_F(CameraGeometryTest, KeepsItsHorizontalFieldOfViewWhenAskedForAnotherType) {
    MessageRecorder recorder(camera);
    const float fov = camera->GetFOV(0);
    EXPECT_NO_THROW(camera->SetFOVType(1));
    EXPECT_EQ(camera->GetFOVType(), 0);
    EXPECT_FLOAT_EQ(camera->GetFOV(0), fov);
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
