// The camera's ten rollouts: the controls each parameter is bound to, and the rules, run on every repaint, that
// enable the controls of the settings that apply.

#include "VantorMaxUtils/Camera/CameraRollouts.h"

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/Camera/CameraPresets.h"
#include "VantorMaxUtils/CameraMod/CameraModDlgProcs.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Common/ExcludeListButtons.h"
#include "VantorMaxUtils/Common/RuleRollout.h"

#include "VantorMaxShared/FilePathButton.h"
#include "VantorMaxShared/ParamBlockHelpers.h"

#include "tulmar/io/Files.h"
#include "tulmar/win/PopupMenu.h"
#include "tulmar/string/Format.h"

#include "vantor/core/IRenderingCore.h"

#include <initializer_list>
#include <vector>

namespace Tulmar::Vantor {

namespace {

/// The renderer's setting that takes the bloom and glare size from its own settings.
constexpr ParamID RENDERER_BLOOM_SIZE_LOCK = 400;
// None of the ids 44020 to 44025 appears in `bindings()`, so no parameter drives these controls.
// The code below enables them by control id and answers their messages in `onCommand`.
constexpr int INCLUDE_EXCLUDE_BUTTON = 44020;
constexpr int INCLUDE_EXCLUDE_ADD = 44021;
constexpr int LUT_SELECT_FILE = 44022;
constexpr int LUT_COMBO = 44023;
constexpr int PRESET_LOAD = 44024;
constexpr int PRESET_SAVE = 44025;
// Limit handed to `Str::ellipsize` when the folder of the chosen LUT file is written on the file
// button.
constexpr i32 LUT_FOLDER_LENGTH = 25;
// The same control is bound to CAM_DOF_OVERRIDE_FOCUS_NODE in `bindings()`, so a change of the id
// has to be made in both places.
constexpr int FOCUS_NODE_BUTTON = 6110;

// Ids of the parameter maps, one per rollout. `bindings()` repeats them as plain numbers in its
// second column, for example 1 for CAM_ISO (PHOTOGRAPHIC) and 8 for CAM_ENVIRO_NEAR (ENVIRONMENT).
// Renumbering an entry here without changing the table would bind its controls to another rollout.
enum Rollout : MapID {
    DISPLAY = 0,
    PHOTOGRAPHIC = 1,
    PROJECTION = 2,
    DOF_MB = 3,
    BOKEH = 4,
    TILT_SHIFT = 5,
    TONE_MAPPING = 6,
    POSTPROCESS = 7,
    ENVIRONMENT = 8,
    DISTORTION = 9,
};

// One row of the control table: which parameter is shown in which rollout, by what kind of
// control. `bindCameraControls` applies the rows to the parameter block.
struct Binding {
    ParamID id;
    MapID map;
    ControlType2 control;
    // Dialog control ids, as many as the control type needs: a checkbox has one, a spinner two,
    // and a radio group one per button.
    std::vector<int> ids;
    // Runs parallel to `ids`: the value stored when the button at the same position is chosen. The
    // values need not follow the button order. CAM_VR_CONVERGENCE_SOURCE has buttons 6693, 6696,
    // 6701 with values 0, 2, 1, so its third button stores 1. Empty for other controls.
    std::vector<int> radioValues;
    // Filled for the combo boxes only; an empty list makes `bindCameraControls` skip the call to
    // `ComboItems`.
    std::vector<ComboItem> comboItems;
};

/// Built on first use: the block is declared during static initialisation, maybe before this file's statics.
const std::vector<Binding>& bindings() {
    // clang-format off
    static const std::vector<Binding> table = {
    {CAM_TARGETED, 0, TYPE_SINGLECHEKBOX, {6640}, {}, {}},
    {CAM_SHOW_CONE, 0, TYPE_INT_COMBOBOX, {6645}, {}, {{44003, 0}, {44004, 1}, {44005, 2}}},
    {CAM_SHOW_HORIZON_LINE, 0, TYPE_SINGLECHEKBOX, {6649}, {}, {}},
    {CAM_SHOW_ENVIRO_RANGES, 8, TYPE_SINGLECHEKBOX, {6261}, {}, {}},
    {CAM_TARGET_DISTANCE, 0, TYPE_SPINNER, {6088, 6643}, {}, {}},
    {CAM_ENVIRO_NEAR, 8, TYPE_SPINNER, {6665, 6670}, {}, {}},
    {CAM_ENVIRO_FAR, 8, TYPE_SPINNER, {6100, 6102}, {}, {}},
    {CAM_CLIPPING_NEAR, 8, TYPE_SPINNER, {6653, 6657}, {}, {}},
    {CAM_CLIPPING_FAR, 8, TYPE_SPINNER, {6095, 6097}, {}, {}},
    {CAM_ENABLE_CLIPPING, 8, TYPE_SINGLECHEKBOX, {6661}, {}, {}},
    {CAM_FOV_SOURCE, 1, TYPE_RADIO, {5286, 5289}, {0, 1}, {}},
    {CAM_FOV, 1, TYPE_SPINNER, {5275, 5277}, {}, {}},
    {CAM_FOCAL_LENGTH, 1, TYPE_SPINNER, {5279, 5281}, {}, {}},
    {CAM_SENSOR_WIDTH, 1, TYPE_SPINNER, {6734, 6738}, {}, {}},
    {CAM_F_STOP, 1, TYPE_SPINNER, {6096, 6098}, {}, {}},
    {CAM_ISO, 1, TYPE_SPINNER, {6716, 6720}, {}, {}},
    {CAM_ZOOM_FACTOR, 1, TYPE_SPINNER, {6772, 6776}, {}, {}},
    {CAM_SHUTTER_PARAM, 1, TYPE_RADIO, {5292, 5294, 5296}, {0, 1, 2}, {}},
    {CAM_SHUTTER_SPEED, 1, TYPE_SPINNER, {6725, 6730}, {}, {}},
    {CAM_SHUTTER_ANGLE, 1, TYPE_SPINNER, {6744, 6749}, {}, {}},
    {CAM_MBLUR_DURATION, 1, TYPE_SPINNER, {6754, 6759}, {}, {}},
    {CAM_SHUTTER_OFFSET, 1, TYPE_SPINNER, {6764, 6768}, {}, {}},
    {CAM_EXPOSURE_SOURCE, 1, TYPE_RADIO, {5290, 6866, 5287}, {0, 1, 2}, {}},
    {CAM_SIMPLE_EXPOSURE, 1, TYPE_SPINNER, {6697, 6702}, {}, {}},
    {CAM_OVERRIDE_VISIBILITY, 1, TYPE_SINGLECHEKBOX, {6874}, {}, {}},
    {CAM_OVERRIDE_TONE_MAPPING, 6, TYPE_SINGLECHEKBOX, {6707}, {}, {}},
    {CAM_ENABLE_TONE_MAPPING, 6, TYPE_SINGLECHEKBOX, {6712}, {}, {}},
    {CAM_HIGHLIGHT_COMPRESSION, 6, TYPE_SPINNER, {6722, 6727}, {}, {}},
    {CAM_COLOR_TINT, 6, TYPE_COLORSWATCH, {6717}, {}, {}},
    {CAM_WHITE_BALANCE, 6, TYPE_SPINNER, {6731, 6735}, {}, {}},
    {CAM_GREEN_MAGENTA_TINT, 6, TYPE_SPINNER, {6908, 6909}, {}, {}},
    {CAM_CONTRAST, 6, TYPE_SPINNER, {6739, 6743}, {}, {}},
    {CAM_SATURATION, 6, TYPE_SPINNER, {6748, 6753}, {}, {}},
    {CAM_FILMIC_HIGHLIGHTS, 6, TYPE_SPINNER, {6758, 6763}, {}, {}},
    {CAM_FILMIC_SHADOWS, 6, TYPE_SPINNER, {6767, 6771}, {}, {}},
    {CAM_VIGNETTE, 6, TYPE_SPINNER, {6775, 6779}, {}, {}},
    {CAM_OVERRIDE_LUT, 6, TYPE_SINGLECHEKBOX, {6782}, {}, {}},
    {CAM_ENABLE_LUT, 6, TYPE_SINGLECHEKBOX, {6785}, {}, {}},
    {CAM_LUT_OPACITY, 6, TYPE_SPINNER, {6791, 6794}, {}, {}},
    {CAM_OVERRIDE_BLOOM_GLARE, 7, TYPE_SINGLECHEKBOX, {6797}, {}, {}},
    {CAM_ENABLE_BLOOM_GLARE, 7, TYPE_SINGLECHEKBOX, {6800}, {}, {}},
    {CAM_BLOOM_GLARE_SIZE, 7, TYPE_SPINNER, {6924, 6923}, {}, {}},
    {CAM_BLOOM_INTENSITY, 7, TYPE_SPINNER, {6818, 6820}, {}, {}},
    {CAM_GLARE_INTENSITY, 7, TYPE_SPINNER, {6822, 6823}, {}, {}},
    {CAM_BLOOM_GLARE_THRESHOLD, 7, TYPE_SPINNER, {6825, 6827}, {}, {}},
    {CAM_BLOOM_GLARE_COLOR_INTENSITY, 7, TYPE_SPINNER, {6829, 6831}, {}, {}},
    {CAM_BLOOM_GLARE_COLOR_SHIFT, 7, TYPE_SPINNER, {6833, 6835}, {}, {}},
    {CAM_GLARE_STREAK_COUNT, 7, TYPE_SPINNER, {6837, 6839}, {}, {}},
    {CAM_GLARE_ROTATION, 7, TYPE_SPINNER, {6841, 6843}, {}, {}},
    {CAM_GLARE_STREAK_BLUR, 7, TYPE_SPINNER, {6802, 6804}, {}, {}},
    {CAM_OVERRIDE_SHARPENING, 7, TYPE_SINGLECHEKBOX, {6845}, {}, {}},
    {CAM_ENABLE_SHARPENING, 7, TYPE_SINGLECHEKBOX, {6847}, {}, {}},
    {CAM_SHARPENING_AMOUNT, 7, TYPE_SPINNER, {6806, 6808}, {}, {}},
    {CAM_SHARPENING_RADIUS, 7, TYPE_SPINNER, {6810, 6812}, {}, {}},
    {CAM_BLURRING_RADIUS, 7, TYPE_SPINNER, {6814, 6816}, {}, {}},
    {CAM_PROJECTION, 2, TYPE_INT_COMBOBOX, {6666}, {}, {{44006, 0}, {44007, 1}, {44008, 2}, {44009, 3}, {44010, 4}, {44011, 5}}},
    {CAM_CYLINDRICAL_FOV, 2, TYPE_SPINNER, {6671, 6742}, {}, {}},
    {CAM_ORTHO_VIEW_SIZE, 2, TYPE_SPINNER, {6111, 6868}, {}, {}},
    {CAM_FISHEYE_FOV, 2, TYPE_SPINNER, {6905, 6910}, {}, {}},
    {CAM_FISHEYE_PROJECTION, 2, TYPE_INT_COMBOBOX, {6880}, {}, {{44012, 0}, {44013, 1}, {44014, 2}, {44015, 3}}},
    {CAM_FISHEYE_FORMAT, 2, TYPE_INT_COMBOBOX, {6904}, {}, {{44016, 0}, {44017, 1}, {44018, 2}}},
    {CAM_FISHEYE_CLAMP_TO_FOV, 2, TYPE_SINGLECHEKBOX, {6907}, {}, {}},
    {CAM_ENABLE_VR, 2, TYPE_SINGLECHEKBOX, {6675}, {}, {}},
    {CAM_VR_EYE_SEPARATION, 2, TYPE_SPINNER, {6679, 6683}, {}, {}},
    {CAM_VR_FRONT_OFFSET, 2, TYPE_SPINNER, {6686, 6689}, {}, {}},
    {CAM_VR_CONVERGENCE_SOURCE, 2, TYPE_RADIO, {6693, 6696, 6701}, {0, 2, 1}, {}},
    {CAM_VR_CONVERGENCE_DISTANCE, 2, TYPE_SPINNER, {6706, 6711}, {}, {}},
    {CAM_ENABLE_CAMERA_MB, 3, TYPE_SINGLECHEKBOX, {6747}, {}, {}},
    {CAM_ENABLE_GEOMETRY_MB, 3, TYPE_SINGLECHEKBOX, {6721}, {}, {}},
    {CAM_ENABLE_DOF, 3, TYPE_SINGLECHEKBOX, {6726}, {}, {}},
    {CAM_OVERRIDE_FOCUS_DISTANCE, 3, TYPE_SINGLECHEKBOX, {6752}, {}, {}},
    {CAM_DOF_OVERRIDE_SOURCE, 3, TYPE_RADIO, {6647, 6650}, {0, 1}, {}},
    {CAM_DOF_OVERRIDE_FOCUS_DISTANCE, 3, TYPE_SPINNER, {6757, 6762}, {}, {}},
    {CAM_DOF_OVERRIDE_FOCUS_NODE, 3, TYPE_PICKNODEBUTTON, {6110}, {}, {}},
    {CAM_OVERRIDE_BOKEH, 4, TYPE_SINGLECHEKBOX, {6654}, {}, {}},
    {CAM_BOKEH_TYPE, 4, TYPE_RADIO, {6658, 6662, 6684}, {0, 1, 2}, {}},
    {CAM_BOKEH_BLADE_COUNT, 4, TYPE_SPINNER, {6667, 6672}, {}, {}},
    {CAM_BOKEH_ROTATION, 4, TYPE_SPINNER, {6676, 6680}, {}, {}},
    {CAM_BOKEH_MAP, 4, TYPE_TEXMAPBUTTON, {6690}, {}, {}},
    {CAM_BOKEH_MAP_AFFECTS_EXPOSURE, 4, TYPE_SINGLECHEKBOX, {6895}, {}, {}},
    {CAM_BOKEH_CENTER_BIAS, 4, TYPE_SPINNER, {6896, 6897}, {}, {}},
    {CAM_BOKEH_VIGNETTING, 4, TYPE_SPINNER, {6898, 6899}, {}, {}},
    {CAM_BOKEH_ANISOTROPY, 4, TYPE_SPINNER, {6916, 6901}, {}, {}},
    {CAM_AUTO_VERTICAL_TILT, 5, TYPE_SINGLECHEKBOX, {6855}, {}, {}},
    {CAM_VERTICAL_TILT, 5, TYPE_SPINNER, {6857, 6859}, {}, {}},
    {CAM_VERTICAL_SHIFT, 5, TYPE_SPINNER, {6677, 6681}, {}, {}},
    {CAM_HORIZONTAL_TILT, 5, TYPE_SPINNER, {6698, 6703}, {}, {}},
    {CAM_HORIZONTAL_SHIFT, 5, TYPE_SPINNER, {6708, 6713}, {}, {}},
    {CAM_USE_LEGACY_TILT_SHIFT, 5, TYPE_SINGLECHEKBOX, {6911}, {}, {}},
    {CAM_DISTORTION_TYPE, 9, TYPE_RADIO, {6848, 6849}, {1, 2}, {}},
    {CAM_DISTORTION_AMOUNT, 9, TYPE_SPINNER, {6850, 6851}, {}, {}},
    {CAM_DISTORTION_MAP, 9, TYPE_TEXMAPBUTTON, {6853}, {}, {}},
    {CAM_ICON_SIZE, 0, TYPE_SPINNER, {6862, 6865}, {}, {}},
    {CAM_SHOW_CLIP_RANGE, 8, TYPE_SINGLECHEKBOX, {6262}, {}, {}},
    };
    // clang-format on
    return table;
}

// Reads a switch at time `t`; any value other than zero counts as on.
bool on(IParamBlock2& pb, const ParamID id, const TimeValue t) {
    return pb.GetInt(id, t) != 0;
}

// Reads a parameter that picks one of several values. The rules compare the result with the
// numbers listed in `bindings()`, so the two have to stay in step.
int choice(IParamBlock2& pb, const ParamID id, const TimeValue t) {
    return getIntInRange(pb, id, t);
}

// The photographic, depth of field and bokeh rules share this test, because some of their settings
// are offered for the perspective projection alone.
bool perspective(IParamBlock2& pb, const TimeValue t) {
    return choice(pb, CAM_PROJECTION, t) == int(CameraProjection::PERSPECTIVE);
}

// Pairs a parameter with its text. The pointer owns nothing; the callers below pass string
// literals, which live as long as the program.
struct Tooltip {
    ParamID id;
    const char16_t* text;
};

/// Sets the English tooltip of each parameter's controls, localised by the procedure.
void setTooltips(DlgProcBase& proc, std::initializer_list<Tooltip> tips) {
    for (const Tooltip& tip : tips) {
        proc.setParamTooltip(tip.id, tip.text);
    }
}

// No setting here depends on another, so there are no rules and this class never disables a
// control; it adds only tooltips.
class DisplayDlgProc : public RuleRollout {
    void applyRules(IParamBlock2&, TimeValue) override {}
    void handleInitTooltips() override {
        setTooltips(*this,
                    {{CAM_SHOW_HORIZON_LINE, u"Shows the horizon line in the viewport that looks through the camera."},
                     {CAM_ICON_SIZE, u"Size of the camera origin icon in viewport, relative to the default size (1.0)."}});
    }
};

// Field of view, exposure, shutter and the list of visible objects. The list itself is run by
// `mList` of the base class; this class decides when it may be used. Its rules also read the
// projection and the motion blur switches, whose controls sit in other rollouts.
class PhotographicDlgProc : public ExcludeListRollout {
public:
    PhotographicDlgProc()
        : ExcludeListRollout(INCLUDE_EXCLUDE_BUTTON, INCLUDE_EXCLUDE_ADD, CAM_EXCLUDE_LIST,
                             CAM_EXCLUDE_LIST_INCLUDE_MOD, false) {}
    void onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, const LPARAM lParam) override {
        // The list gets the command only while the visibility override is on. The base class gets
        // every command in either case, and a null block is passed on to it without being read
        // here.
        if (pb != nullptr && pb->GetInt(CAM_OVERRIDE_VISIBILITY, t) != 0) {
            mList.onCommand(pb, wParam);
        }
        ExcludeListRollout::onCommand(t, pb, hwnd, wParam, lParam);
    }

private:
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        const bool visibility = on(pb, CAM_OVERRIDE_VISIBILITY, t);
        // These two buttons belong to no parameter, so they are switched by control id rather than
        // through `enableParams`.
        setControlEnabled(INCLUDE_EXCLUDE_BUTTON, visibility);
        setControlEnabled(INCLUDE_EXCLUDE_ADD, visibility);
        // The override can be turned off while the user is still picking objects. Without this,
        // pick mode would go on although the buttons that control it are disabled.
        if (!visibility) {
            mList.endPickMode();
        }
        mList.showSummary(&pb);
        const bool persp = perspective(pb, t);
        // 0 means that the field of view is entered directly, 1 that it comes from the focal
        // length. In perspective one of the two spinners is open at a time; in any other
        // projection both are closed, along with the choice between them.
        const int fovSource = choice(pb, CAM_FOV_SOURCE, t);
        enableParams(pb, {CAM_FOV_SOURCE}, persp);
        enableParams(pb, {CAM_FOCAL_LENGTH}, persp && fovSource == 1);
        enableParams(pb, {CAM_FOV}, persp && fovSource == 0);
        // Only value 1 is the simple EV exposure. The other two, 0 and 2, are treated alike: with
        // source 2 the ISO and shutter controls stay enabled and CAM_SIMPLE_EXPOSURE is disabled.
        const bool simple = choice(pb, CAM_EXPOSURE_SOURCE, t) == 1;
        enableParams(pb, {CAM_SIMPLE_EXPOSURE}, simple);
        enableParams(pb, {CAM_ISO}, !simple);
        // Both switches are shown in the DOF_MB rollout. Either of them is enough to make the
        // shutter matter, even when it plays no part in the exposure.
        const bool blur = on(pb, CAM_ENABLE_CAMERA_MB, t) || on(pb, CAM_ENABLE_GEOMETRY_MB, t);
        // Example: with exposure source 1 and camera motion blur on, `simple` and `blur` are both
        // true, so `shutter` is true. If CAM_SHUTTER_PARAM is 2, the duration is enabled while
        // speed and angle are disabled. With both blurs off, all of them are disabled.
        const bool shutter = !simple || blur;
        const int shutterParam = choice(pb, CAM_SHUTTER_PARAM, t);
        enableParams(pb, {CAM_SHUTTER_PARAM}, shutter);
        enableParams(pb, {CAM_SHUTTER_SPEED}, shutter && shutterParam == 0);
        enableParams(pb, {CAM_SHUTTER_ANGLE}, shutter && shutterParam == 1);
        enableParams(pb, {CAM_MBLUR_DURATION}, shutter && shutterParam == 2);
        // The offset depends on motion blur alone. With exposure source 0 and no blur, the shutter
        // controls are open but the offset is not.
        enableParams(pb, {CAM_SHUTTER_OFFSET}, blur);
    }
    void handleInitTooltips() override {
        setTooltips(
            *this,
            {{CAM_EXPOSURE_SOURCE, u"How the exposure is set: from the ISO, the f-stop and the shutter, as one simple "
                                   u"EV value, or by the renderer's settings."},
             {CAM_FOV, u"Horizontal perspective FOV in degrees."},
             {CAM_SENSOR_WIDTH, u"Width of the camera sensor (film gate) in millimeters. With the focal length it "
                                u"sets the field of view."},
             {CAM_ZOOM_FACTOR, u"Zooms the image in (above 1) or out (below 1) without changing the other settings."},
             {CAM_ISO, u"Film sensitivity. Higher values brighten the image."},
             {CAM_F_STOP, u"Aperture f-number. Lower values brighten the image and give a shallower depth of field."},
             {CAM_SHUTTER_PARAM, u"Whether the shutter is set by its speed, by its angle or by the motion blur "
                                 u"duration."},
             {CAM_SHUTTER_SPEED, u"Shutter speed as 1/x seconds. Lower values brighten the image and lengthen the "
                                 u"motion blur."},
             {CAM_SHUTTER_ANGLE, u"Shutter angle in degrees: the share of a frame during which the shutter is open."},
             {CAM_MBLUR_DURATION, u"Duration of the motion blur, in frames."},
             {CAM_SHUTTER_OFFSET, u"Shifts the moment the shutter opens, relative to the frame."},
             {CAM_OVERRIDE_VISIBILITY, u"When enabled, only the objects of the list (or all but them) are visible "
                                       u"through this camera."}});
    }
};

// Motion blur, depth of field and the focus override. Apart from its rules it gives the node
// button a right-click menu that clears the picked object.
class DofMbDlgProc : public RuleRollout {
public:
    void onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        if (ICustButton* const button = GetICustButton(GetDlgItem(hwnd, FOCUS_NODE_BUTTON))) {
            // Custom buttons do not report right clicks by default. Without this request
            // BN_RIGHTCLICK would not arrive in `onCommand` and the reset menu could not open.
            button->SetRightClickNotify(TRUE);
            // Balances `GetICustButton`: the interface is needed just for the one setting, so it
            // is given back at once.
            ReleaseICustButton(button);
        }
        RuleRollout::onInitDialog(t, pb, hwnd);
    }
    void onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, const LPARAM lParam) override {
        // The low word of `wParam` names the control and the high word the notification. Both are
        // tested, so a left click on the same button goes straight to the base class and its
        // normal picking.
        if (pb != nullptr && LOWORD(wParam) == FOCUS_NODE_BUTTON && HIWORD(wParam) == BN_RIGHTCLICK) {
            Stack<PopupMenuItem> items;
            // The menu entry holds the plain block pointer, so the block has to outlive the menu.
            // The two TRUE arguments ask the reset to update the controls and to run the set
            // hooks, as an ordinary change would.
            items.push({String(u"Reset node"), [pb] { pb->Reset(CAM_DOF_OVERRIDE_FOCUS_NODE, -1, TRUE, TRUE); }});
            doPopupMenu(items, GetDlgItem(hwnd, FOCUS_NODE_BUTTON));
        }
        RuleRollout::onCommand(t, pb, hwnd, wParam, lParam);
    }

private:
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        const bool persp = perspective(pb, t);
        // Depth of field and the focus override are offered in perspective only. The two motion
        // blur switches have no rule and remain available in every projection.
        enableParams(pb, {CAM_ENABLE_DOF, CAM_OVERRIDE_FOCUS_DISTANCE}, persp);
        // CAM_ENABLE_DOF is deliberately absent from this condition: the focus override can be
        // edited while depth of field is off.
        const bool focus = persp && on(pb, CAM_OVERRIDE_FOCUS_DISTANCE, t);
        // 0 takes the focus from a typed distance, 1 from a scene object. With the override on in
        // perspective and source 1, the node button is enabled and the distance spinner disabled.
        const int source = choice(pb, CAM_DOF_OVERRIDE_SOURCE, t);
        enableParams(pb, {CAM_DOF_OVERRIDE_SOURCE}, focus);
        enableParams(pb, {CAM_DOF_OVERRIDE_FOCUS_DISTANCE}, focus && source == 0);
        enableParams(pb, {CAM_DOF_OVERRIDE_FOCUS_NODE}, focus && source == 1);
    }
    void handleInitTooltips() override {
        setTooltips(*this,
                    {{CAM_ENABLE_CAMERA_MB, u"Blurs what moves in the image because the camera itself moves."},
                     {CAM_ENABLE_GEOMETRY_MB, u"Blurs the objects that move while the shutter is open."},
                     {CAM_OVERRIDE_FOCUS_DISTANCE, u"When enabled, the camera focuses at the distance or on the "
                                                   u"object below instead of at its target distance."},
                     {CAM_DOF_OVERRIDE_FOCUS_NODE, u"The object the camera focuses on. Right-click to reset it."}});
    }
};

// The shape of the bokeh. All of its controls depend on depth of field, which is switched on in
// the DOF_MB rollout.
class BokehDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        // The projection is tested as well as the switch, because CAM_ENABLE_DOF keeps its stored
        // value when the camera leaves perspective and would otherwise leave these controls open.
        const bool dof = on(pb, CAM_ENABLE_DOF, t) && perspective(pb, t);
        enableParams(pb, {CAM_OVERRIDE_BOKEH}, dof);
        const bool bokeh = dof && on(pb, CAM_OVERRIDE_BOKEH, t);
        const int type = choice(pb, CAM_BOKEH_TYPE, t);
        enableParams(pb, {CAM_BOKEH_TYPE}, bokeh);
        // Type 1 opens the blade settings and type 2 the map settings. Type 0, the circular shape,
        // needs neither, so both groups are disabled.
        enableParams(pb, {CAM_BOKEH_BLADE_COUNT, CAM_BOKEH_ROTATION}, bokeh && type == 1);
        enableParams(pb, {CAM_BOKEH_MAP, CAM_BOKEH_MAP_AFFECTS_EXPOSURE}, bokeh && type == 2);
        // These three depend on `dof` and not on `bokeh`: they can be edited even when the shape
        // is not overridden.
        enableParams(pb, {CAM_BOKEH_CENTER_BIAS, CAM_BOKEH_VIGNETTING, CAM_BOKEH_ANISOTROPY}, dof);
    }
    void handleInitTooltips() override {
        setTooltips(
            *this,
            {{CAM_OVERRIDE_BOKEH, u"When enabled, the bokeh shape below is used instead of the global settings."},
             {CAM_BOKEH_TYPE, u"The shape of out-of-focus highlights: circular, bladed or a custom image."},
             {CAM_BOKEH_BLADE_COUNT, u"Number of blades used for the DoF bokeh shape."},
             {CAM_BOKEH_ROTATION, u"Rotational offset of the DoF bokeh shape."},
             {CAM_BOKEH_MAP, u"The image that gives the custom bokeh shape."},
             {CAM_BOKEH_MAP_AFFECTS_EXPOSURE, u"When enabled, the brightness of the custom bokeh image changes the "
                                              u"exposure."},
             {CAM_BOKEH_CENTER_BIAS, u"Moves the brightness of the bokeh towards its center (positive values) or "
                                     u"its rim (negative values)."},
             {CAM_BOKEH_VIGNETTING, u"Cuts the bokeh towards the edges of the image, as a real lens does."},
             {CAM_BOKEH_ANISOTROPY, u"Stretches the bokeh horizontally (positive values) or vertically (negative "
                                    u"values)."}});
    }
};

// Tilt and shift. Unlike the other rollouts it can hide a control altogether, not just disable it.
class TiltShiftDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        // While the vertical tilt is computed automatically, a value typed by hand is not
        // accepted.
        enableParams(pb, {CAM_VERTICAL_TILT}, !on(pb, CAM_AUTO_VERTICAL_TILT, t));
        // The checkbox is hidden unless CAM_SHOW_LEGACY_UI is on. Its control id is taken from the
        // parameter definition, where `bindCameraControls` put it, so that 6911 is not repeated
        // here. This needs the parameter to be bound before the first repaint.
        setControlVisible(pb.GetDesc()->GetParamDef(CAM_USE_LEGACY_TILT_SHIFT).ctrl_IDs.at(0),
                          on(pb, CAM_SHOW_LEGACY_UI, t));
    }
    void handleInitTooltips() override {
        setTooltips(*this, {{CAM_AUTO_VERTICAL_TILT, u"Computes the vertical tilt from the camera's direction, so that "
                                                     u"vertical lines stay vertical in the image."},
                            {CAM_USE_LEGACY_TILT_SHIFT, u"Uses the tilt and shift of older versions, so that scenes "
                                                        u"made with them render as they did."}});
    }
};

// Tone mapping, the LUT and the preset buttons. The LUT combo box is no bound control: this class
// fills it from the folder of the current LUT file, keeps the matching paths in `mLutPaths` and
// writes the chosen one back to CAM_LUT_FILENAME.
class TonemappingDlgProc : public RuleRollout {
public:
    void onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        // The button interface is kept until `onDestroy`, which releases it, because
        // `selectLutFile` uses it later.
        mLutButton = FilePathButton{GetICustButton(GetDlgItem(hwnd, LUT_SELECT_FILE)), CAM_LUT_FILENAME};
        // True although nothing is listed yet: without a file name there is no folder to look in,
        // and if there is one the list is filled right below. This also discards a `false` left by
        // a change made while the rollout was closed.
        mLutListFilled = true;
        if (pb != nullptr && !readPbString(pb, CAM_LUT_FILENAME, t).isEmpty()) {
            fillLutList(pb, hwnd, t);
        }
        RuleRollout::onInitDialog(t, pb, hwnd);
    }
    void onDestroy(const TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        ReleaseICustButton(mLutButton.button);
        // The object outlives the dialog, so the released pointer is dropped here; the next
        // `onInitDialog` fetches a new one.
        mLutButton = FilePathButton{};
        mLutPaths.clear();
        RuleRollout::onDestroy(t, pb, hwnd);
    }
    void onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, const LPARAM lParam) override {
        // The preset functions need the camera, which is the owner of the block. If the owner is
        // of another class, or the block is null, the switch is skipped and the command goes on to
        // the base class alone.
        auto* const camera = pb != nullptr ? dynamic_cast<Camera*>(pb->GetOwner()) : nullptr;
        if (camera != nullptr) {
            switch (LOWORD(wParam)) {
            case PRESET_SAVE:
                savePostprocessPreset(*camera);
                break;
            case PRESET_LOAD:
                loadPostprocessPreset(*camera);
                break;
            case LUT_SELECT_FILE:
                selectLutFile(pb, hwnd, t);
                break;
            case LUT_COMBO:
                // A combo box also notifies when it opens, closes or gains focus; only a changed
                // selection should set the LUT file.
                if (HIWORD(wParam) == CBN_SELCHANGE) {
                    chooseLut(pb, hwnd, t);
                }
                break;
            default:
                break;
            }
        }
        RuleRollout::onCommand(t, pb, hwnd, wParam, lParam);
    }
    /// The LUT file changed: the list is filled again at the next repaint.
    void lutFileChanged() { mLutListFilled = false; }

private:
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        const bool override = on(pb, CAM_OVERRIDE_TONE_MAPPING, t);
        enableParams(pb, {CAM_ENABLE_TONE_MAPPING}, override);
        // Both switches have to be on: override on with CAM_ENABLE_TONE_MAPPING off leaves just
        // that second switch available.
        enableParams(pb,
                     {CAM_HIGHLIGHT_COMPRESSION, CAM_COLOR_TINT, CAM_WHITE_BALANCE, CAM_GREEN_MAGENTA_TINT,
                      CAM_CONTRAST, CAM_SATURATION, CAM_FILMIC_HIGHLIGHTS, CAM_FILMIC_SHADOWS, CAM_VIGNETTE},
                     override && on(pb, CAM_ENABLE_TONE_MAPPING, t));
        // The LUT has its own pair of switches and does not depend on the tone mapping ones above.
        const bool lut = on(pb, CAM_OVERRIDE_LUT, t);
        enableParams(pb, {CAM_ENABLE_LUT}, lut);
        const bool lutOn = lut && on(pb, CAM_ENABLE_LUT, t);
        setControlEnabled(LUT_SELECT_FILE, lutOn);
        setControlEnabled(LUT_COMBO, lutOn);
        enableParams(pb, {CAM_LUT_OPACITY}, lutOn);
        // Refills a list made stale by `lutFileChanged()`. The flag is tested first, so the file
        // name is not read on every repaint for this. If the name is empty, the old entries stay
        // and the flag remains false, so the test is repeated until a name is set.
        if (!mLutListFilled && !readPbString(&pb, CAM_LUT_FILENAME, t).isEmpty()) {
            fillLutList(&pb, windowHandle(), t);
        }
    }
    void handleInitTooltips() override {
        setTooltips(
            *this,
            {{CAM_OVERRIDE_TONE_MAPPING, u"When enabled, the tone mapping below is used instead of the global "
                                         u"settings."},
             {CAM_HIGHLIGHT_COMPRESSION, u"Compresses the bright parts of the image so that they do not burn out."},
             {CAM_WHITE_BALANCE, u"Sets the white balance point using Kelvin temperature, often used in photography."},
             {CAM_GREEN_MAGENTA_TINT, u"Shifts the white balance towards green (negative values) or magenta "
                                      u"(positive values)."},
             {CAM_COLOR_TINT, u"Tints the whole image with this color."},
             {CAM_CONTRAST, u"Raises or lowers the contrast of the image."},
             {CAM_SATURATION, u"Raises or lowers the color saturation of the image."},
             {CAM_FILMIC_HIGHLIGHTS, u"Shapes the bright end of the filmic tone curve."},
             {CAM_FILMIC_SHADOWS, u"Shapes the dark end of the filmic tone curve."},
             {CAM_VIGNETTE, u"Darkens the image towards its corners."},
             {CAM_OVERRIDE_LUT, u"When enabled, LUT specified below will be used instead of the global settings."},
             {CAM_LUT_OPACITY, u"How strongly the LUT changes the image: 0 leaves it unchanged, 1 applies it "
                               u"fully."}});
    }

    /// Lists the LUT files beside the current one and selects the current one.
    void fillLutList(IParamBlock2* pb, HWND hwnd, const TimeValue t) {
        // The combo box and `mLutPaths` are emptied together and then filled together, since a
        // position in one is used as an index into the other.
        SendDlgItemMessageW(hwnd, LUT_COMBO, CB_RESETCONTENT, 0, 0);
        mLutPaths.clear();
        const Io::Path current(readPbString(pb, CAM_LUT_FILENAME, t));
        for (const Io::Path& file : Io::getFiles(current.parentDirectory(), {u"cube", u"3dl"}, 0)) {
            // Kept in a named variable so that the characters behind `c_str()` stay valid during
            // the message below.
            const std::wstring name = file.fileName().toWide();
            const LRESULT index = SendDlgItemMessageW(hwnd, LUT_COMBO, CB_ADDSTRING, 0, LPARAM(name.c_str()));
            // All files come from the one folder, so comparing names is enough. If the current
            // file is no longer there, nothing is selected.
            if (file.fileName() == current.fileName()) {
                SendDlgItemMessageW(hwnd, LUT_COMBO, CB_SETCURSEL, WPARAM(index), 0);
            }
            // Pushed in the order in which the names are added. `chooseLut` relies on this, so the
            // combo box must keep insertion order and not sort its entries.
            mLutPaths.push(file);
        }
        // Set even if no file was found; otherwise each repaint would search the folder again.
        mLutListFilled = true;
    }
    void selectLutFile(IParamBlock2* pb, HWND hwnd, const TimeValue t) {
        const Io::Path chosen = browseForFile(mLutButton, pb, t, GetCOREInterface()->GetMAXHWnd(),
                                              u"Select a LUT file", {Io::FileFilter::LUT_FILES}, Io::Path());
        // An empty path means that no file was chosen; the list and the button text stay as they
        // are.
        if (chosen.isEmpty()) {
            return;
        }
        // `fillLutList` reads the current file from the block and not from `chosen`, so it has to
        // come after `browseForFile`.
        fillLutList(pb, hwnd, t);
        // The button shows just the folder, shortened to fit; the file name is visible in the
        // combo box.
        if (mLutButton.button != nullptr) {
            mLutButton.button->SetText(
                Str::ellipsize(chosen.parentDirectory().nativeStr(), LUT_FOLDER_LENGTH).toWide().c_str());
        }
    }
    void chooseLut(IParamBlock2* pb, HWND hwnd, const TimeValue t) {
        const LRESULT index = SendDlgItemMessageW(hwnd, LUT_COMBO, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected. The upper bound keeps
        // the index within `mLutPaths`.
        if (index < 0 || index >= mLutPaths.size()) {
            return;
        }
        const String path = mLutPaths[i32(index)].nativeStr();
        // Choosing the entry that is already set writes nothing, so the block sees no change.
        if (path != readPbString(pb, CAM_LUT_FILENAME, t)) {
            pb->SetValue(CAM_LUT_FILENAME, t, path.toWide().c_str());
        }
    }

    FilePathButton mLutButton;
    // Full paths of the combo box entries, entry i of the box being element i here. The box itself
    // shows file names without their folder.
    Stack<Io::Path> mLutPaths;
    // False asks `applyRules` to fill the list at the next repaint. `lutFileChanged()` clears it,
    // `fillLutList` and `onInitDialog` set it.
    bool mLutListFilled = true;
};

// Bloom and glare, then sharpening and blurring: two independent groups, each with an override
// switch that opens an enable switch, which in turn opens the values.
class PostprocessDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        const bool override = on(pb, CAM_OVERRIDE_BLOOM_GLARE, t);
        enableParams(pb, {CAM_ENABLE_BLOOM_GLARE}, override);
        const bool bloom = override && on(pb, CAM_ENABLE_BLOOM_GLARE, t);
        // The one rule here that looks outside the camera: the renderer may impose its own bloom
        // size. Without a renderer block the size counts as not locked and stays editable.
        IParamBlock2* const renderer = systemRendererBlock();
        const bool sizeLocked = renderer != nullptr && renderer->GetInt(RENDERER_BLOOM_SIZE_LOCK, t) != 0;
        // With both bloom switches on and the renderer's lock set, this spinner alone is disabled
        // and the eight parameters below remain enabled.
        enableParams(pb, {CAM_BLOOM_GLARE_SIZE}, bloom && !sizeLocked);
        enableParams(pb,
                     {CAM_BLOOM_INTENSITY, CAM_GLARE_INTENSITY, CAM_BLOOM_GLARE_THRESHOLD,
                      CAM_BLOOM_GLARE_COLOR_INTENSITY, CAM_BLOOM_GLARE_COLOR_SHIFT, CAM_GLARE_STREAK_COUNT,
                      CAM_GLARE_ROTATION, CAM_GLARE_STREAK_BLUR},
                     bloom);
        const bool sharpen = on(pb, CAM_OVERRIDE_SHARPENING, t);
        enableParams(pb, {CAM_ENABLE_SHARPENING}, sharpen);
        enableParams(pb, {CAM_SHARPENING_AMOUNT, CAM_SHARPENING_RADIUS, CAM_BLURRING_RADIUS},
                     sharpen && on(pb, CAM_ENABLE_SHARPENING, t));
    }
    void handleInitTooltips() override {
        setTooltips(
            *this,
            {{CAM_OVERRIDE_BLOOM_GLARE, u"When enabled, the bloom and glare below are used instead of the global "
                                        u"settings."},
             {CAM_BLOOM_GLARE_SIZE, u"Size of bloom and glare effect in percentage of render size."},
             {CAM_BLOOM_INTENSITY, u"Strength of the bloom, the soft glow around bright parts of the image."},
             {CAM_GLARE_INTENSITY, u"Strength of the glare, the streaks around bright parts of the image."},
             {CAM_BLOOM_GLARE_THRESHOLD, u"Only parts of the image brighter than this glow and glare."},
             {CAM_BLOOM_GLARE_COLOR_INTENSITY, u"How strongly bloom and glare are colored."},
             {CAM_BLOOM_GLARE_COLOR_SHIFT, u"Shifts the colors of bloom and glare."},
             {CAM_GLARE_STREAK_COUNT, u"Sets the number of streaks in the glare effect."},
             {CAM_GLARE_ROTATION, u"Alters the rotation of the glare effect."},
             {CAM_GLARE_STREAK_BLUR, u"Blurs the streaks of the glare effect."},
             {CAM_OVERRIDE_SHARPENING, u"When enabled, the sharpening and blurring below are used instead of the "
                                       u"global settings."},
             {CAM_SHARPENING_AMOUNT, u"Strength of the sharpening."},
             {CAM_SHARPENING_RADIUS, u"Radius of the sharpening, in pixels."},
             {CAM_BLURRING_RADIUS, u"Radius of the blurring, in pixels."}});
    }
};

// The projection type decides which group of settings is open. The field of view of the
// perspective projection is not among them; it is set in the PHOTOGRAPHIC rollout.
class ProjectionDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        const int projection = choice(pb, CAM_PROJECTION, t);
        // The rendering core decides which projections can be rendered in VR, so the list is not
        // repeated here.
        const bool vrSupported = IRenderingCore::supportsVr(projection);
        enableParams(pb, {CAM_ENABLE_VR}, vrSupported);
        enableParams(pb, {CAM_FISHEYE_FOV, CAM_FISHEYE_CLAMP_TO_FOV, CAM_FISHEYE_PROJECTION, CAM_FISHEYE_FORMAT},
                     projection == int(CameraProjection::FISHEYE));
        // CAM_ENABLE_VR keeps its value when the projection changes. Testing `vrSupported` again
        // closes the eye settings if VR was left on and the new projection cannot use it.
        const bool vr = vrSupported && on(pb, CAM_ENABLE_VR, t);
        enableParams(pb, {CAM_VR_EYE_SEPARATION, CAM_VR_FRONT_OFFSET, CAM_VR_CONVERGENCE_SOURCE}, vr);
        // Value 1 is the distance given by the user. It belongs to the third radio button, not the
        // second, because `bindings()` lists the values as 0, 2, 1.
        enableParams(pb, {CAM_VR_CONVERGENCE_DISTANCE}, vr && choice(pb, CAM_VR_CONVERGENCE_SOURCE, t) == 1);
        enableParams(pb, {CAM_CYLINDRICAL_FOV}, projection == int(CameraProjection::CYLINDRICAL));
        enableParams(pb, {CAM_ORTHO_VIEW_SIZE}, projection == int(CameraProjection::ORTHOGRAPHIC));
    }
    void handleInitTooltips() override {
        setTooltips(
            *this,
            {{CAM_PROJECTION, u"How the camera projects the scene: orthographic, perspective, spherical, cylindrical, "
                              u"cube map or fisheye."},
             {CAM_ORTHO_VIEW_SIZE, u"Width of the orthogonal camera field of view, in world units."},
             {CAM_FISHEYE_FOV, u"Field of view of the fisheye projection, in degrees."},
             {CAM_FISHEYE_CLAMP_TO_FOV, u"When enabled, nothing is rendered outside the fisheye field of view."},
             {CAM_FISHEYE_PROJECTION, u"How the fisheye lens maps angles onto the image; it also limits the widest "
                                      u"field of view."},
             {CAM_FISHEYE_FORMAT, u"How the fisheye image fills the frame."},
             {CAM_ENABLE_VR, u"Renders a stereoscopic pair of images for virtual reality."},
             {CAM_VR_EYE_SEPARATION, u"Distance between the left and right eye."},
             {CAM_VR_FRONT_OFFSET, u"Moves both eyes forward from the camera's position."},
             {CAM_VR_CONVERGENCE_DISTANCE, u"Distance at which the views of both eyes meet."},
             {CAM_VR_CONVERGENCE_SOURCE, u"Where the views of both eyes meet: in infinity, at the focal distance or at "
                                         u"the distance given."}});
    }
};

// The type is 1 for the cubic amount and 2 for the map; no button stores 0. With any other value
// both settings would be disabled.
class DistortionDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        const int type = choice(pb, CAM_DISTORTION_TYPE, t);
        enableParams(pb, {CAM_DISTORTION_AMOUNT}, type == 1);
        enableParams(pb, {CAM_DISTORTION_MAP}, type == 2);
    }
    void handleInitTooltips() override {
        setTooltips(*this, {{CAM_DISTORTION_AMOUNT, u"Strength of the cubic lens distortion: positive values bulge the "
                                                    u"image outwards, negative values pinch it inwards."},
                            {CAM_DISTORTION_MAP, u"A texture that gives the lens distortion of each pixel."}});
    }
};

// Clipping distances and the environment range. Only the clipping values and their viewport
// display depend on a switch; the environment range can be edited at any time.
class EnvironmentDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        enableParams(pb, {CAM_CLIPPING_NEAR, CAM_CLIPPING_FAR, CAM_SHOW_CLIP_RANGE}, on(pb, CAM_ENABLE_CLIPPING, t));
    }
    void handleInitTooltips() override {
        setTooltips(
            *this,
            {{CAM_ENABLE_CLIPPING, u"When enabled, only surfaces between the near and far clipping distances are "
                                   u"visible."},
             {CAM_CLIPPING_NEAR, u"Only surfaces beyond this distance will be visible through the camera."},
             {CAM_CLIPPING_FAR, u"Only surfaces closer than this distance will be visible through the camera."},
             {CAM_ENVIRO_NEAR, u"Distance from the camera at which the environment range begins."},
             {CAM_ENVIRO_FAR, u"Distance from the camera at which the environment range ends."}});
    }
};

// One object per rollout serves whichever camera is being edited, and the block comes in with each
// call. What a procedure keeps in members therefore belongs to the open dialog and not to a
// camera.
DisplayDlgProc displayDlgProc;
PhotographicDlgProc photographicDlgProc;
DofMbDlgProc dofMbDlgProc;
BokehDlgProc bokehDlgProc;
TiltShiftDlgProc tiltShiftDlgProc;
TonemappingDlgProc tonemappingDlgProc;
PostprocessDlgProc postprocessDlgProc;
ProjectionDlgProc projectionDlgProc;
DistortionDlgProc distortionDlgProc;
EnvironmentDlgProc environmentDlgProc;

} // namespace

// Just sets a flag, so it needs no open window and may be called several times before a repaint:
// the folder is then read once. If the rollout is closed, `onInitDialog` reads the current file
// name anyway.
void lutFileChanged() {
    tonemappingDlgProc.lutFileChanged();
}

void showFisheyeFovRange(IParamBlock2& block, const float lowDegrees, const float highDegrees) {
    // There is no map while the rollout is not shown, and the call then does nothing. The limits
    // are not remembered here, so they have to be passed again once the map exists.
    if (IParamMap2* const map = block.GetMap(PROJECTION)) {
        map->SetRange(CAM_FISHEYE_FOV, lowDegrees, highDegrees);
    }
}

// Registers the rollouts in an order that differs from their ids: PROJECTION has id 2 but comes
// eighth. Four start open; the six with APPENDROLL_CLOSED start rolled up.
void addCameraRollouts(ParamBlockDesc2& block) {
    block.AddRollout({DISPLAY, 6349, 8004, 0, 0, &displayDlgProc});
    block.AddRollout({PHOTOGRAPHIC, 6081, 8005, 0, 0, &photographicDlgProc});
    block.AddRollout({DOF_MB, 6646, 5045, 0, 0, &dofMbDlgProc});
    block.AddRollout({BOKEH, 6663, 5046, 0, APPENDROLL_CLOSED, &bokehDlgProc});
    block.AddRollout({TILT_SHIFT, 6668, 5051, 0, 0, &tiltShiftDlgProc});
    block.AddRollout({TONE_MAPPING, 6655, 5047, 0, APPENDROLL_CLOSED, &tonemappingDlgProc});
    block.AddRollout({POSTPROCESS, 6659, 5048, 0, APPENDROLL_CLOSED, &postprocessDlgProc});
    block.AddRollout({PROJECTION, 6644, 6120, 0, APPENDROLL_CLOSED, &projectionDlgProc});
    block.AddRollout({DISTORTION, 6651, 5049, 0, APPENDROLL_CLOSED, &distortionDlgProc});
    block.AddRollout({ENVIRONMENT, 6641, 8737, 0, APPENDROLL_CLOSED, &environmentDlgProc});
}

// Ties the parameters to their controls, row by row. The parameters have to be declared in `block`
// beforehand, since each row looks up an existing definition by its id.
void bindCameraControls(ParamBlockDesc2& block) {
    for (const Binding& binding : bindings()) {
        ParamDef& def = block.GetParamDef(binding.id);
        def.BindControl(binding.control, binding.ids, binding.map);
        // Only radio groups carry these values; for them the list must be as long as `ids`, one
        // value for each button.
        if (!binding.radioValues.empty()) {
            def.RadioValues(binding.radioValues);
        }
        if (!binding.comboItems.empty()) {
            def.ComboItems(binding.comboItems);
        }
    }
}

} // namespace Tulmar::Vantor
