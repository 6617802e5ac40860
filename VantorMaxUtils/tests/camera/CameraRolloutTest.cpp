// The rollouts of the camera and of the camera modifier: which controls the settings, the projection and the system
// renderer's settings enable.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/CameraMod/CameraMod.h"
#include "VantorMaxUtils/CameraMod/CameraModDlgProcs.h"

#include "tulmar/string/Format.h"
#include "tulmarwx/DialogScript.h"
#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <tuple>

using namespace Tulmar::Vantor;

namespace {

constexpr ParamID EXPOSURE_MODE = 1077;
constexpr ParamID BLOOM_SIZE_LOCK = 400;

/// The system's renderer as far as the rollouts ask: its class and its exposure mode.
class RendererDouble : public Renderer {
public:
    // The descriptor gets both parameters before the block is created from it. ReplaceReference
    // then stores the block through SetReference; the override of this class is already in effect
    // in its own constructor body.
    RendererDouble() {
        desc.AddParam(EXPOSURE_MODE, L"exposureMode", TYPE_INT, 0, 0).Default(0).Range(0, 2);
        desc.AddParam(BLOOM_SIZE_LOCK, L"bloomSizeLock", TYPE_BOOL, 0, 0).Default(0);
        ReplaceReference(0, CreateParameterBlock2(&desc, this));
    }
    // The block is let go here and not left to the base class, because once this destructor has
    // finished, calls to SetReference no longer reach the override that clears `block`.
    ~RendererDouble() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return VANTOR_RENDERER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // Dropping the reference passes a null target, for which dynamic_cast gives null, so `block`
    // does not keep an old address.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int, RendProgressCallback*) override {
        return 0;
    }
    int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override { return 0; }
    void Close(HWND, RendProgressCallback*) override {}
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

    // Constructed before the constructor body adds parameters to it, and still alive while the
    // destructor body lets go of the block made from it.
    ParamBlockDesc2 desc{0, L"rendererDouble", 0, nullptr, 0};
    IParamBlock2* block = nullptr;
};

/// Opens rollouts of a block as the command panel does and repaints them.
class RolloutFixture : public testing::Test {
protected:
    // Derived fixtures call this before they delete their camera or modifier, so the maps are gone
    // before the block they show.
    void TearDown() override {
        for (IParamMap2* map : maps) {
            DestroyCPParamMap2(map);
        }
        // The core interface outlives the test, so a renderer assigned in one test would otherwise
        // still be the current one in the next.
        GetCOREInterface()->AssignCurRenderer(nullptr);
    }
    // Opens the rollout on `block`, which the derived SetUp has to have stored by then. The map is
    // kept in `maps`, because repaint and TearDown work through that list.
    HWND open(const MapID id, const int dialog, ParamMap2UserDlgProc* proc) {
        IParamMap2* const map = CreateCPParamMap2(id, block, GetCOREInterface(), moduleInstance,
                                                  MAKEINTRESOURCEW(dialog), L"Rollout", 0, proc);
        EXPECT_NE(map, nullptr);
        maps.push_back(map);
        return map->GetHWnd();
    }
    // The tests set their values first, call this once and then read the controls, so several
    // changes are judged together and not in between.
    void repaint() {
        for (IParamMap2* map : maps) {
            map->Invalidate();
        }
    }
    // BOOL is an int in which a value other than 0 counts as true, hence the comparison with FALSE
    // and not with TRUE.
    static bool enabled(HWND dialog, const int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    // Borrowed from the camera or modifier of the derived fixture, and not to be used after that
    // object's DeleteThis.
    IParamBlock2* block = nullptr;
    std::vector<IParamMap2*> maps;
};

// Opens the modifier's rollouts by explicit dialog number and dialog procedure; the camera's tests
// further down take both from the block's descriptor.
class CameraModRolloutTest : public RolloutFixture {
protected:
    void SetUp() override {
        mod = static_cast<CameraMod*>(cameraModClassDesc().Create(FALSE));
        block = mod->GetParamBlock(0);
    }
    void TearDown() override {
        // Closes the dialogs while the modifier and its block still exist; the other order would
        // leave maps on a deleted block.
        RolloutFixture::TearDown();
        mod->DeleteThis();
    }
    CameraMod* mod = nullptr;
};

TEST_F(CameraModRolloutTest, ForcingTheDepthOfFieldOffDisablesBothFocusControls) {
    HWND const basic = open(0, 5581, &basicModDlgProc());
    struct Case {
        int dofOff;
        int useFocus;
        bool check;
        bool spinner;
    };
    // Forcing depth of field off wins over the focus switch: {0, 1} enables both controls, {1, 1}
    // neither. In {0, 0} the check box stays usable, since it is the way to turn the focus
    // override on.
    for (const Case c : {Case{0, 0, true, false}, {0, 1, true, true}, {1, 1, false, false}, {1, 0, false, false}}) {
        block->SetValue(CAMMOD_OVERRIDE_DOF_OFF, 0, c.dofOff);
        block->SetValue(CAMMOD_USE_OVERRIDE_FOCUS, 0, c.useFocus);
        repaint();
        EXPECT_EQ(enabled(basic, 5151), c.check) << c.dofOff << c.useFocus;
        EXPECT_EQ(enabled(basic, 5148), c.spinner) << c.dofOff << c.useFocus;
        // 5147 has no column of its own, because it has to change together with 5148.
        EXPECT_EQ(enabled(basic, 5147), c.spinner);
    }
}

TEST_F(CameraModRolloutTest, IsoAndExposureFollowTheSystemRenderersExposureMode) {
    HWND const basic = open(0, 5581, &basicModDlgProc());
    HWND const tone = open(1, 6103, &toneMapDlgProc());
    RendererDouble renderer;
    struct Case {
        bool ours;
        int mode;
        int simple;
        bool iso;
        bool exposure;
        bool exposureCheck;
    };
    // ISO is disabled when our renderer runs in a mode other than 1. In mode 1 the exposure and
    // its check box are disabled even with simple exposure on; elsewhere the exposure follows
    // `simple`. Mode 7 lies outside the declared range of 0 to 2 and gives the same result as
    // modes 0 and 2.
    for (const Case c : {Case{false, 0, 1, true, true, true}, {false, 0, 0, true, false, true},
                         {true, 1, 1, true, false, false}, {true, 0, 1, false, true, true},
                         {true, 2, 0, false, false, true}, {true, 7, 1, false, true, true}}) {
        // The rows with `ours` false assign a null renderer, so they also show that the rollouts
        // work without a current one.
        GetCOREInterface()->AssignCurRenderer(c.ours ? &renderer : nullptr);
        renderer.block->SetValue(EXPOSURE_MODE, 0, c.mode);
        block->SetValue(CAMMOD_OVERRIDE_SIMPLE_EXPOSURE, 0, c.simple);
        repaint();
        // Names the row in a failure message, as the checks below share their line numbers between
        // rows.
        SCOPED_TRACE(testing::Message() << c.ours << " mode " << c.mode << " simple " << c.simple);
        EXPECT_EQ(enabled(basic, 5146), c.iso);
        EXPECT_EQ(enabled(tone, 5803), c.exposure);
        EXPECT_EQ(enabled(tone, 5985), c.exposureCheck);
    }
}

TEST_F(CameraModRolloutTest, TheProjectionOverrideDecidesTheHeightAndTheVrControls) {
    HWND const projection = open(2, 6099, &projectionModDlgProc());
    struct Case {
        int useType;
        int type;
        int vr;
        int source;
        bool height;
        bool vrCheck;
        bool eyes;
        bool distance;
    };
    // The height needs both the type override and type 3: {1, 3} enables it, {1, 2} and {0, 3} do
    // not. The VR check box stays enabled in these rows, the eye controls follow it, and the
    // convergence distance also needs source 1.
    for (const Case c : {Case{1, 3, 1, 1, true, true, true, true}, {1, 2, 1, 0, false, true, true, false},
                         {1, 4, 0, 1, false, true, false, false}, {0, 3, 1, 1, false, true, true, true}}) {
        block->SetValue(CAMMOD_USE_TYPE_OVERRIDE, 0, c.useType);
        block->SetValue(CAMMOD_TYPE_OVERRIDE, 0, c.type);
        block->SetValue(CAMMOD_VR_ENABLE, 0, c.vr);
        block->SetValue(CAMMOD_VR_CONVERGENCE_SOURCE, 0, c.source);
        repaint();
        SCOPED_TRACE(testing::Message() << c.useType << c.type << c.vr << c.source);
        EXPECT_EQ(enabled(projection, 5142), c.height);
        // Depends on the override switch alone, so it is off in the last row although the type
        // there is 3.
        EXPECT_EQ(enabled(projection, 5149), c.useType != 0);
        EXPECT_EQ(enabled(projection, 6215), c.vrCheck);
        EXPECT_EQ(enabled(projection, 6216), c.eyes);
        EXPECT_EQ(enabled(projection, 6254), c.eyes);
        EXPECT_EQ(enabled(projection, 6218), c.distance);
    }
}

TEST_F(CameraModRolloutTest, EffectsFollowTheirOverrideAndEnableSwitches) {
    HWND const bloom = open(3, 6101, &bloomGlareModDlgProc());
    HWND const vignette = open(4, 6104, &vignetteModDlgProc());
    HWND const sharpening = open(5, 6124, &sharpeningModDlgProc());
    // {0, 1} shows that an effect left on counts for nothing without its override. {1, 0} shows
    // that the enable switch itself stays usable while the controls below it are disabled, so the
    // effect can be turned on again.
    for (const auto& [override, effect] : {std::pair{0, 1}, {1, 1}, {1, 0}}) {
        block->SetValue(CAMMOD_BLOOM_GLARE_OVERRIDE, 0, override);
        block->SetValue(CAMMOD_BLOOM_GLARE_ENABLED, 0, effect);
        block->SetValue(CAMMOD_OVERRIDE_SHARPENING, 0, override);
        block->SetValue(CAMMOD_SHARPENING_BLURRING_ENABLE, 0, effect);
        block->SetValue(CAMMOD_OVERRIDE_VIGNETTE, 0, override);
        repaint();
        SCOPED_TRACE(testing::Message() << override << effect);
        EXPECT_EQ(enabled(bloom, 6283), override != 0);
        EXPECT_EQ(enabled(bloom, 6221), override && effect);
        EXPECT_EQ(enabled(bloom, 6235), override && effect);
        EXPECT_EQ(enabled(sharpening, 6399), override != 0);
        EXPECT_EQ(enabled(sharpening, 6396), override && effect);
        // The vignette is set here with an override and no enable switch, so `effect` plays no
        // part in its check.
        EXPECT_EQ(enabled(vignette, 6256), override != 0);
    }
}

// Covers the camera's own rollouts. SetUp and TearDown are also called from inside a test to start
// over with a new camera, so they must work as a pair more than once per test.
class CameraRolloutTest : public RolloutFixture {
protected:
    void SetUp() override {
        camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        block = camera->GetParamBlock(0);
    }
    void TearDown() override {
        RolloutFixture::TearDown();
        camera->DeleteThis();
    }
    /// The rollout of map `id` as the block declares it.
    HWND openRollout(const MapID id) {
        // Dialog and procedure come from the descriptor, so a test opens what the camera itself
        // declares for that map id.
        const ParamBlockRollout* const rollout = block->GetDesc()->GetRollout(id);
        if (rollout == nullptr) {
            // A fatal assertion can be used only in a function returning void, so the failure is
            // recorded and null returned.
            ADD_FAILURE() << "no rollout " << id;
            return nullptr;
        }
        return open(id, rollout->dialogId, rollout->dlgProc);
    }
    Camera* camera = nullptr;
};

// One row of the table below: `values` are set in order on a new camera, then each control id in
// `controls` must have the paired enabled state.
struct EnableCase {
    const char* name;
    MapID map;
    std::vector<std::pair<ParamID, int>> values;
    std::vector<std::pair<int, bool>> controls;
};

TEST_F(CameraRolloutTest, EnableTheControlsOfTheSettingsThatApply) {
    // Settings a row leaves out keep their defaults, so rows are best read against their
    // neighbours: simple exposure alone disables 5292 and 6764, and adding camera motion blur with
    // a shutter parameter of 1 enables both.
    const EnableCase cases[] = {
        {"focal length source", 1, {{CAM_FOV_SOURCE, 1}}, {{5279, true}, {5275, false}, {5286, true}}},
        {"orthographic: no field of view", 1, {{CAM_PROJECTION, 0}}, {{5279, false}, {5275, false}, {5286, false}}},
        {"simple exposure", 1, {{CAM_EXPOSURE_SOURCE, 1}}, {{6697, true}, {6716, false}, {5292, false}, {6764, false}}},
        {"simple exposure with blur", 1, {{CAM_EXPOSURE_SOURCE, 1}, {CAM_ENABLE_CAMERA_MB, 1}, {CAM_SHUTTER_PARAM, 1}},
         {{5292, true}, {6744, true}, {6725, false}, {6764, true}}},
        {"visibility off", 1, {{CAM_OVERRIDE_VISIBILITY, 0}}, {{44020, false}, {44021, false}}},
        {"visibility on", 1, {{CAM_OVERRIDE_VISIBILITY, 1}}, {{44020, true}, {44021, true}}},
        {"focus by object", 3, {{CAM_OVERRIDE_FOCUS_DISTANCE, 1}, {CAM_DOF_OVERRIDE_SOURCE, 1}},
         {{6647, true}, {6757, false}, {6110, true}}},
        {"spherical: no depth of field", 3, {{CAM_PROJECTION, 2}, {CAM_OVERRIDE_FOCUS_DISTANCE, 1}},
         {{6726, false}, {6752, false}, {6647, false}}},
        {"bladed bokeh", 4, {{CAM_ENABLE_DOF, 1}, {CAM_OVERRIDE_BOKEH, 1}, {CAM_BOKEH_TYPE, 1}},
         {{6654, true}, {6667, true}, {6690, false}, {6896, true}}},
        {"bokeh without depth of field", 4, {{CAM_OVERRIDE_BOKEH, 1}, {CAM_BOKEH_TYPE, 2}},
         {{6654, false}, {6690, false}, {6896, false}}},
        {"automatic tilt", 5, {{CAM_AUTO_VERTICAL_TILT, 1}}, {{6857, false}, {6677, true}}},
        {"tone mapping on", 6, {{CAM_OVERRIDE_TONE_MAPPING, 1}}, {{6712, true}, {6722, true}, {6717, true}}},
        {"tone mapping override off", 6, {{CAM_ENABLE_TONE_MAPPING, 1}}, {{6712, false}, {6722, false}}},
        {"LUT", 6, {{CAM_OVERRIDE_LUT, 1}}, {{6785, true}, {44022, true}, {44023, true}, {6791, true}}},
        {"sharpening", 7, {{CAM_OVERRIDE_SHARPENING, 1}, {CAM_ENABLE_SHARPENING, 0}}, {{6847, true}, {6806, false}}},
        {"cylindrical VR", 2, {{CAM_PROJECTION, 3}, {CAM_ENABLE_VR, 1}, {CAM_VR_CONVERGENCE_SOURCE, 1}},
         {{6675, true}, {6679, true}, {6706, true}, {6671, true}, {6111, false}, {6905, false}}},
        {"perspective: no VR", 2, {{CAM_PROJECTION, 1}, {CAM_ENABLE_VR, 1}}, {{6675, false}, {6679, false}}},
        {"fisheye", 2, {{CAM_PROJECTION, 5}}, {{6905, true}, {6880, true}, {6671, false}}},
        {"texture distortion", 9, {{CAM_DISTORTION_TYPE, 2}}, {{6850, false}, {6853, true}}},
        {"clipping", 8, {{CAM_ENABLE_CLIPPING, 1}}, {{6653, true}, {6095, true}, {6262, true}}},
        {"no clipping", 8, {{CAM_ENABLE_CLIPPING, 0}}, {{6653, false}, {6262, false}}},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->Reset();
        HWND const dialog = openRollout(c.map);
        // The values change while the rollout is open, so the controls have to follow a change and
        // not just be right on opening.
        for (const auto& [id, value] : c.values) {
            block->SetValue(id, 0, value);
        }
        repaint();
        for (const auto& [control, expected] : c.controls) {
            EXPECT_EQ(enabled(dialog, control), expected) << control;
        }
        // Starts over with a new camera, so a row cannot inherit values or open dialogs from the
        // one before. The SetUp at the end also leaves a camera for the framework's own TearDown
        // after the last row.
        TearDown();
        // TearDown destroys the maps but leaves their pointers in the list. Without this the next
        // repaint and the next TearDown would use destroyed maps.
        maps.clear();
        SetUp();
    }
}

TEST_F(CameraRolloutTest, EveryListedParameterGetsItsTooltipAtTheFirstPaint) {
    const struct {
        MapID map;
        std::vector<ParamID> params;
    } rollouts[] = {
        {0, {CAM_SHOW_HORIZON_LINE, CAM_ICON_SIZE}},
        {1,
         {CAM_EXPOSURE_SOURCE, CAM_FOV, CAM_SENSOR_WIDTH, CAM_ZOOM_FACTOR, CAM_ISO, CAM_F_STOP, CAM_SHUTTER_PARAM,
          CAM_SHUTTER_SPEED, CAM_SHUTTER_ANGLE, CAM_MBLUR_DURATION, CAM_SHUTTER_OFFSET, CAM_OVERRIDE_VISIBILITY}},
        {3, {CAM_ENABLE_CAMERA_MB, CAM_ENABLE_GEOMETRY_MB, CAM_OVERRIDE_FOCUS_DISTANCE, CAM_DOF_OVERRIDE_FOCUS_NODE}},
        {4,
         {CAM_OVERRIDE_BOKEH, CAM_BOKEH_TYPE, CAM_BOKEH_BLADE_COUNT, CAM_BOKEH_ROTATION, CAM_BOKEH_MAP,
          CAM_BOKEH_MAP_AFFECTS_EXPOSURE, CAM_BOKEH_CENTER_BIAS, CAM_BOKEH_VIGNETTING, CAM_BOKEH_ANISOTROPY}},
        {5, {CAM_AUTO_VERTICAL_TILT, CAM_USE_LEGACY_TILT_SHIFT}},
        {6,
         {CAM_OVERRIDE_TONE_MAPPING, CAM_HIGHLIGHT_COMPRESSION, CAM_WHITE_BALANCE, CAM_GREEN_MAGENTA_TINT,
          CAM_COLOR_TINT, CAM_CONTRAST, CAM_SATURATION, CAM_FILMIC_HIGHLIGHTS, CAM_FILMIC_SHADOWS, CAM_VIGNETTE,
          CAM_OVERRIDE_LUT, CAM_LUT_OPACITY}},
        {7,
         {CAM_OVERRIDE_BLOOM_GLARE, CAM_BLOOM_GLARE_SIZE, CAM_BLOOM_INTENSITY, CAM_GLARE_INTENSITY,
          CAM_BLOOM_GLARE_THRESHOLD, CAM_BLOOM_GLARE_COLOR_INTENSITY, CAM_BLOOM_GLARE_COLOR_SHIFT,
          CAM_GLARE_STREAK_COUNT, CAM_GLARE_ROTATION, CAM_GLARE_STREAK_BLUR, CAM_OVERRIDE_SHARPENING,
          CAM_SHARPENING_AMOUNT, CAM_SHARPENING_RADIUS, CAM_BLURRING_RADIUS}},
        {2,
         {CAM_PROJECTION, CAM_ORTHO_VIEW_SIZE, CAM_FISHEYE_FOV, CAM_FISHEYE_CLAMP_TO_FOV, CAM_FISHEYE_PROJECTION,
          CAM_FISHEYE_FORMAT, CAM_ENABLE_VR, CAM_VR_EYE_SEPARATION, CAM_VR_FRONT_OFFSET, CAM_VR_CONVERGENCE_DISTANCE,
          CAM_VR_CONVERGENCE_SOURCE}},
        {8, {CAM_ENABLE_CLIPPING, CAM_CLIPPING_NEAR, CAM_CLIPPING_FAR, CAM_ENVIRO_NEAR, CAM_ENVIRO_FAR}},
        {9, {CAM_DISTORTION_AMOUNT, CAM_DISTORTION_MAP}},
    };
    // Exact texts for 13 of the listed parameters; for the rest a tip that is not empty is enough.
    // The lookup starts from the lists above, so an entry here whose id is not listed there would
    // go unchecked.
    const std::map<ParamID, std::wstring> quoted = {
        {CAM_ICON_SIZE, L"Size of the camera origin icon in viewport, relative to the default size (1.0)."},
        {CAM_FOV, L"Horizontal perspective FOV in degrees."},
        {CAM_BOKEH_BLADE_COUNT, L"Number of blades used for the DoF bokeh shape."},
        {CAM_BOKEH_ROTATION, L"Rotational offset of the DoF bokeh shape."},
        {CAM_WHITE_BALANCE, L"Sets the white balance point using Kelvin temperature, often used in photography."},
        {CAM_OVERRIDE_LUT, L"When enabled, LUT specified below will be used instead of the global settings."},
        {CAM_BLOOM_GLARE_SIZE, L"Size of bloom and glare effect in percentage of render size."},
        {CAM_GLARE_STREAK_COUNT, L"Sets the number of streaks in the glare effect."},
        {CAM_GLARE_ROTATION, L"Alters the rotation of the glare effect."},
        {CAM_ORTHO_VIEW_SIZE, L"Width of the orthogonal camera field of view, in world units."},
        {CAM_VR_EYE_SEPARATION, L"Distance between the left and right eye."},
        {CAM_CLIPPING_NEAR, L"Only surfaces beyond this distance will be visible through the camera."},
        {CAM_CLIPPING_FAR, L"Only surfaces closer than this distance will be visible through the camera."},
    };
    size_t listed = 0;
    for (const auto& rollout : rollouts) {
        HWND const dialog = openRollout(rollout.map);
        // SendMessageW returns after the dialog has handled the message, so the tips can be read
        // straight away.
        SendMessageW(dialog, WM_PAINT, 0, 0);
        for (const ParamID id : rollout.params) {
            SCOPED_TRACE(testing::Message() << "rollout " << rollout.map << " parameter " << id);
            ++listed;
            // The tip is read from the first control a parameter names. Without a control there is
            // no element 0, hence the fatal assertion before the access.
            const std::vector<int>& controls = block->GetDesc()->GetParamDef(id).ctrl_IDs;
            ASSERT_FALSE(controls.empty());
            const std::wstring tip = MaxStandIn::tooltipOf(GetDlgItem(dialog, controls[0])).str();
            EXPECT_FALSE(tip.empty());
            if (const auto exact = quoted.find(id); exact != quoted.end()) {
                EXPECT_EQ(tip, exact->second);
            }
        }
    }
    // The lists hold 2 + 12 + 4 + 9 + 2 + 12 + 14 + 11 + 5 + 2 = 73 parameters. The sum has to be
    // changed along with them, which keeps an entry from being dropped unnoticed.
    EXPECT_EQ(listed, 73u);
}

TEST_F(CameraRolloutTest, AFisheyeProjectionChangeShowsTheSpinnersNewLimitAtOnce) {
    HWND const dialog = openRollout(2);
    block->SetValue(CAM_PROJECTION, 0, 5);
    repaint();
    // Points to the spinner's live state, so it is fetched once and shows later changes without
    // another lookup.
    const MaxStandIn::CustomControlState* const spinner = MaxStandIn::customControlState(GetDlgItem(dialog, 6910));
    ASSERT_NE(spinner, nullptr);
    // Orthographic, stereographic, equidistant and equi-solid angle: their widest fields of view in degrees.
    for (const auto& [projection, widest] : {std::pair{2, 180.f}, {3, 359.f}, {0, 360.f}, {1, 360.f}}) {
        // No repaint follows, because the new limits have to arrive with the change of the
        // parameter itself.
        block->SetValue(CAM_FISHEYE_PROJECTION, 0, projection);
        EXPECT_FLOAT_EQ(spinner->low, 1.f) << projection;
        EXPECT_NEAR(spinner->high, widest, 1e-3f) << projection << ": without a repaint";
    }
    // The block holds radians and the spinner shows degrees: 300 degrees are stored as about
    // 5.236. The loop ended on projection 1 with a limit of 360, so 300 is shown unclamped at
    // first.
    block->SetValue(CAM_FISHEYE_FOV, 0, 300.f * 3.14159265f / 180.f);
    repaint();
    ASSERT_NEAR(spinner->value, 300.f, 1e-3f);
    // Projection 2 allows 180 degrees, so the 300 on display has to drop to 180, again without a
    // repaint.
    block->SetValue(CAM_FISHEYE_PROJECTION, 0, 2);
    EXPECT_NEAR(spinner->value, 180.f, 1e-3f) << "the shown value is clamped too";
}

TEST_F(CameraRolloutTest, TheBloomSizeFollowsTheSystemRenderersSetting) {
    HWND const dialog = openRollout(7);
    RendererDouble renderer;
    // The override is on for all three rows, so a disabled size control can be put down to the
    // renderer's lock.
    block->SetValue(CAM_OVERRIDE_BLOOM_GLARE, 0, 1);
    // The lock counts only when it is set and our renderer is the current one. In {false, 1} it is
    // set on a renderer that is not assigned, and the size stays enabled.
    for (const auto& [ours, locked, expected] : {std::tuple{false, 1, true}, {true, 0, true}, {true, 1, false}}) {
        GetCOREInterface()->AssignCurRenderer(ours ? &renderer : nullptr);
        renderer.block->SetValue(BLOOM_SIZE_LOCK, 0, locked);
        repaint();
        EXPECT_EQ(enabled(dialog, 6924), expected) << ours << locked;
        // Stays enabled in each row, which shows that the lock reaches the size control and not
        // the whole group.
        EXPECT_TRUE(enabled(dialog, 6818));
    }
}

TEST_F(CameraRolloutTest, TheLegacyTiltAndShiftSwitchShowsOnlyForOldScenes) {
    HWND const dialog = openRollout(5);
    // Reads the control's own style bit. IsWindowVisible would also ask whether the parent windows
    // are visible, which says nothing about this switch.
    const auto visible = [&] { return (GetWindowLongPtrW(GetDlgItem(dialog, 6911), GWL_STYLE) & WS_VISIBLE) != 0; };
    repaint();
    EXPECT_FALSE(visible());
    block->SetValue(CAM_SHOW_LEGACY_UI, 0, 1);
    repaint();
    EXPECT_TRUE(visible());
}

TEST_F(CameraRolloutTest, ResetNodeClearsTheFocusNode) {
    // The parameter refers to a scene node and not to an object, so the second camera is wrapped
    // in a node first.
    INode* const focus = GetCOREInterface()->CreateObjectNode(static_cast<Camera*>(cameraClassDesc().Create(FALSE)));
    block->SetValue(CAM_DOF_OVERRIDE_FOCUS_NODE, 0, focus);
    HWND const dialog = openRollout(3);
    const auto focusNode = [&] {
        INode* node = nullptr;
        // GetValue narrows the interval it is given, so it has to start out as FOREVER; the result
        // is not needed here.
        Interval valid = FOREVER;
        block->GetValue(CAM_DOF_OVERRIDE_FOCUS_NODE, 0, node, valid);
        return node;
    };
    ASSERT_EQ(focusNode(), focus);
    // The right click opens the menu while SendMessageW is still running, so the choice has to be
    // queued beforehand.
    WinApiStandIn_queuePopupMenuChoice(L"Reset node");
    // A WM_COMMAND carries the control id in the low word, the notification code in the high word
    // and the control's window in the last argument.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(6110, BN_RIGHTCLICK), LPARAM(GetDlgItem(dialog, 6110)));
    EXPECT_EQ(focusNode(), nullptr);
    // The node was put into the scene and does not belong to the fixture, whose TearDown deletes
    // just its own camera.
    MaxStandIn::resetScene();
}

// Adds a folder tree with LUT files and scripted file dialogs to the camera's rollouts; the list
// in combo box 44023 is filled from the folder of the current LUT file.
class CameraLutListTest : public CameraRolloutTest {
protected:
    void SetUp() override {
        CameraRolloutTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("vantor-camera-luts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "warm");
        std::filesystem::create_directories(folder / "empty");
        // The names are created out of order and with a text file among them, so both the sorting
        // and the filter have something to do.
        for (const char* name : {"b.3dl", "a.cube", "notes.txt"}) {
            std::ofstream(folder / "warm" / name) << "LUT\n";
        }
        // The folder is empty of LUT files only: the text file shows that files of other kinds do
        // not get into the list.
        std::ofstream(folder / "empty" / "only.txt") << "x\n";
        block->SetValue(CAM_OVERRIDE_LUT, 0, 1);
    }
    void TearDown() override {
        // Closes the rollouts first, so that no open list refers to the folder when it is removed.
        CameraRolloutTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    static Tulmar::Io::Path pathOf(const std::filesystem::path& path) {
        return Tulmar::Io::Path::fromNative(path.string());
    }
    static int count(HWND dialog) { return int(SendDlgItemMessageW(dialog, 44023, CB_GETCOUNT, 0, 0)); }
    // CB_GETCURSEL returns CB_ERR, which is -1, when nothing is selected.
    static int selected(HWND dialog) { return int(SendDlgItemMessageW(dialog, 44023, CB_GETCURSEL, 0, 0)); }

    Tulmar::Wx::ScopedDialogScript script;
    std::filesystem::path folder;
};

TEST_F(CameraLutListTest, ListsTheLutFilesBesideTheCurrentOneAndChoosingOneStoresIt) {
    // Stored before the rollout opens, so the list has to be filled on opening, without a repaint.
    block->SetValue(CAM_LUT_FILENAME, 0, pathOf(folder / "warm" / "b.3dl").nativeStr().toWide().c_str());
    HWND const dialog = openRollout(6);
    ASSERT_EQ(count(dialog), 2) << "the .cube and .3dl files only";
    EXPECT_EQ(selected(dialog), 1) << "sorted by path, the current file selected";
    // Index 0 is a.cube and index 1 the current b.3dl, so the choice changes the parameter, and
    // the full path has to be stored, not the bare name shown in a list.
    WinApiStandIn_chooseComboBoxItem(GetDlgItem(dialog, 44023), 0);
    EXPECT_EQ(readPbString(block, CAM_LUT_FILENAME, 0), pathOf(folder / "warm" / "a.cube").nativeStr());
}

TEST_F(CameraLutListTest, SelectFileRefillsTheListAndShowsTheFolderShortened) {
    HWND const dialog = openRollout(6);
    EXPECT_EQ(count(dialog), 0) << "no LUT file yet";
    const std::filesystem::path chosen = folder / "warm" / "a.cube";
    // Queued first, because the click below opens the file dialog before SendMessageW returns.
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::path(pathOf(chosen)));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(44022, BN_CLICKED), LPARAM(GetDlgItem(dialog, 44022)));
    EXPECT_EQ(readPbString(block, CAM_LUT_FILENAME, 0), pathOf(chosen).nativeStr());
    EXPECT_EQ(count(dialog), 2);
    // The interface has to be handed back with ReleaseICustButton, so the text is copied into a
    // local buffer before that.
    ICustButton* const button = GetICustButton(GetDlgItem(dialog, 44022));
    wchar_t text[256] = {};
    button->GetText(text, 256);
    ReleaseICustButton(button);
    // The button shows the folder and not the file. Its last two parts alone take 19 characters
    // plus the process id plus 5 for "/warm", so with the path before them the limit of 25 is
    // exceeded and the text really is shortened.
    EXPECT_EQ(Tulmar::String(text),
              Tulmar::Str::ellipsize(pathOf(folder / "warm").nativeStr(), 25));
    EXPECT_LE(std::wcslen(text), 25u);

    // No file of this name exists; the folder part of the stored path decides what is listed. The
    // parameter is set directly here, so the list is refilled by the repaint and not by the
    // button.
    block->SetValue(CAM_LUT_FILENAME, 0, pathOf(folder / "empty" / "none.cube").nativeStr().toWide().c_str());
    repaint();
    EXPECT_EQ(count(dialog), 0) << "a folder without LUT files";
}

} // namespace
