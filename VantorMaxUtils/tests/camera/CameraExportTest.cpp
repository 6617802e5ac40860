// What the renderer reads of the camera: the override table it writes into the render settings, its visibility list
// and its motion blur.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"

#include "maxsdk/Gamma.h"
#include "maxsdk/Scene.h"

#include <gtest/gtest.h>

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

    std::set<i32> ids() const {
        std::set<i32> result;
        for (const auto& [id, value] : entries) {
            result.insert(id);
        }
        return result;
    }

    std::map<i32, Property> entries;
};

class CameraExportTest : public testing::Test {
protected:
    void SetUp() override {
        camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        scene.add(camera);
        block = camera->GetParamBlock(0);
    }
    void TearDown() override {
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

const std::set<i32> ALWAYS = {341, 342, 343};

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

} // namespace

namespace {

using CameraGeometryTest = CameraExportTest;

TEST_F(CameraGeometryTest, LimitsThePerspectiveFieldOfView) {
    struct Case {
        float fovDegrees, zoom, expected;
    };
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
    ~MessageRecorder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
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
    MessageRecorder recorder(camera);
    if (block->GetDesc()->GetParamDef(c.changed).type == TYPE_INT) {
        block->SetValue(c.changed, 0, 2);
    } else {
        block->SetValue(c.changed, 0, 0.5f);
    }
    EXPECT_EQ(recorder.messages, c.expected);
}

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

TEST_F(CameraGeometryTest, KeepsItsHorizontalFieldOfViewWhenAskedForAnotherType) {
    MessageRecorder recorder(camera);
    const float fov = camera->GetFOV(0);
    EXPECT_NO_THROW(camera->SetFOVType(1));
    EXPECT_EQ(camera->GetFOVType(), 0);
    EXPECT_FLOAT_EQ(camera->GetFOV(0), fov);
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
