// The camera modifier's class and its block "CameraModPb", in the renderer's reading order of the parameters.

#include "VantorMaxUtils/CameraMod/CameraMod.h"
#include "VantorMaxUtils/CameraMod/CameraModDlgProcs.h"
#include "VantorMaxUtils/Common/ParamRows.h"

#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

// Marks a range as open on that side, as for ISO, which has a lower bound but no upper one.
constexpr float INF = std::numeric_limits<float>::infinity();
// Fills the default or range of a row that has none, such as the range of a checkbox. NaN compares
// unequal even to itself, so a test with == cannot detect it. Within this file the name means this
// float, not the empty Optional that the modifier's other sources return as NONE.
constexpr float NONE = std::numeric_limits<float>::quiet_NaN();
constexpr StringResID CAMERA_MOD_BLOCK_NAME = 5631;
// Shared by the three obsolete rows, which also have the same internal name and differ by their
// ParamID.
constexpr StringResID REMOVED_PARAM_NAME = 20000;
constexpr StringResID SPHERICAL_TEXT = 44000;
constexpr StringResID CYLINDRICAL_TEXT = 44001;
constexpr StringResID CUBEMAP_TEXT = 44002;

// Short names keep the table's columns narrow. The enum is unscoped so that its values convert to
// the integer flags of a row and can be tested with a bitwise and.
enum Flag : int { A = P_ANIMATABLE, O = P_OBSOLETE };
// These numbers link the table to the panel: a row names the map its control is on, and
// addCameraModParams registers a rollout under the same number. A new map needs both, or its
// controls have no rollout to appear on.
enum Map : MapID { BASIC = 0, TONE_MAPPING = 1, PROJECTION = 2, BLOOM_GLARE = 3, VIGNETTE = 4, SHARPENING = 5 };

/// One parameter: values as stored, its control (type and ids) and the rollout it is on.
struct Row {
    // Holds, in order, the ParamID, internal name, type, flags, default, minimum and maximum. The
    // f-stop row, for example, starts at 16 and ranges from 0.01 to 50.
    ParamRow param;
    ControlType2 control;
    // The number of ids depends on the control: two for a spinner, one for a checkbox, combo box
    // or colour swatch, and one per button for radio buttons. It is empty for obsolete rows.
    std::vector<int> controls;
    MapID map;
};

// clang-format off
const Row ROWS[] = {
    {{CAMMOD_TYPE_OVERRIDE, L"typeOverride", TYPE_INT, A, 2, 2, 4}, TYPE_INT_COMBOBOX, {5149}, PROJECTION},
    {{CAMMOD_USE_TYPE_OVERRIDE, L"useTypeOverride", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {5150}, PROJECTION},
    {{CAMMOD_F_STOP, L"fStop", TYPE_FLOAT, A, 16, 0.01f, 50}, TYPE_SPINNER, {5143, 5144}, BASIC},
    {{CAMMOD_SENSOR_WIDTH, L"sensorWidth", TYPE_FLOAT, A, 36, 0.001f, 999999}, TYPE_SPINNER, {5139, 5141}, BASIC},
    {{CAMMOD_ISO, L"iso", TYPE_FLOAT, A, 100, 1e-05f, INF}, TYPE_SPINNER, {5145, 5146}, BASIC},
    {{CAMMOD_REMOVED_PARAM_100, L"removedParam", TYPE_BOOL, O, NONE, NONE, NONE}, TYPE_SPINNER, {}, BASIC},
    {{CAMMOD_USE_OVERRIDE_FOCUS, L"useOverrideFocus", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {5151}, BASIC},
    {{CAMMOD_OVERRIDE_FOCUS_DISTANCE, L"overrideFocusDistance", TYPE_WORLD, A, 100, 0.001f, INF}, TYPE_SPINNER, {5147, 5148}, BASIC},
    {{CAMMOD_SHUTTER_SPEED, L"shutterSpeed", TYPE_FLOAT, A, 50, 0.001f, 99999}, TYPE_SPINNER, {5152, 5153}, BASIC},
    {{CAMMOD_CYLINDER_HEIGHT, L"cylinderHeight", TYPE_FLOAT, A, 2, 0.001f, 99999}, TYPE_SPINNER, {5140, 5142}, PROJECTION},
    {{CAMMOD_REMOVED_PARAM_208, L"removedParam", TYPE_BOOL, O, NONE, NONE, NONE}, TYPE_SPINNER, {}, BASIC},
    {{CAMMOD_HIGHLIGHT_COMPRESSION, L"highlightCompression", TYPE_FLOAT, A, 1, 0.01f, 999}, TYPE_SPINNER, {5974, 5801}, TONE_MAPPING},
    {{CAMMOD_CONTRAST, L"contrast", TYPE_FLOAT, A, 1, 0, 99}, TYPE_SPINNER, {5806, 5159}, TONE_MAPPING},
    {{CAMMOD_WHITE_BALANCE, L"whiteBalance", TYPE_FLOAT, A, 6500, 2000, 99999}, TYPE_SPINNER, {5805, 5828}, TONE_MAPPING},
    {{CAMMOD_SIMPLE_EXPOSURE, L"simpleExposure", TYPE_FLOAT, A, 0, -20, 20}, TYPE_SPINNER, {5842, 5803}, TONE_MAPPING},
    {{CAMMOD_COLOR_TINT, L"colorTint", TYPE_RGBA, A, 1, NONE, NONE}, TYPE_COLORSWATCH, {5987}, TONE_MAPPING},
    {{CAMMOD_OVERRIDE_TONE_MAPPING, L"overrideToneMapping", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {5982}, TONE_MAPPING},
    {{CAMMOD_OVERRIDE_DOF_OFF, L"overrideDofOff", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {5976}, BASIC},
    {{CAMMOD_OVERRIDE_SIMPLE_EXPOSURE, L"overrideSimpleExposure", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {5985}, TONE_MAPPING},
    {{CAMMOD_VR_ENABLE, L"vrEnable", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {6215}, PROJECTION},
    {{CAMMOD_VR_EYE_SEPARATION, L"vrEyeSeparation", TYPE_WORLD, A, 63, 0, INF}, TYPE_SPINNER, {6332, 6216}, PROJECTION},
    {{CAMMOD_VR_FRONT_OFFSET, L"vrFrontOffset", TYPE_WORLD, A, 0, -INF, INF}, TYPE_SPINNER, {6333, 6217}, PROJECTION},
    {{CAMMOD_VR_CONVERGENCE_DISTANCE, L"vrConvergenceDistance", TYPE_WORLD, A, 100, 1e-06f, INF}, TYPE_SPINNER, {6334, 6218}, PROJECTION},
    {{CAMMOD_VR_CONVERGENCE_SOURCE, L"vrConvergenceDistanceSource", TYPE_INT, A, 0, 0, 2}, TYPE_RADIO, {6337, 6253, 6254}, PROJECTION},
    {{CAMMOD_SATURATION, L"saturation", TYPE_FLOAT, A, 0, -1, 1}, TYPE_SPINNER, {6255, 6219}, TONE_MAPPING},
    {{CAMMOD_FILMIC_HIGHLIGHTS, L"filmicHighlights", TYPE_FLOAT, A, 0, 0, 1}, TYPE_SPINNER, {6089, 6086}, TONE_MAPPING},
    {{CAMMOD_FILMIC_SHADOWS, L"filmicShadows", TYPE_FLOAT, A, 0, 0, 1}, TYPE_SPINNER, {6257, 6087}, TONE_MAPPING},
    {{CAMMOD_OVERRIDE_VIGNETTE, L"overrideVignette", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {6281}, VIGNETTE},
    {{CAMMOD_VIGNETTE_INTENSITY, L"vignetteIntensity", TYPE_FLOAT, A, 1, 0, 10}, TYPE_SPINNER, {6280, 6256}, VIGNETTE},
    {{CAMMOD_REMOVED_PARAM_258, L"removedParam", TYPE_FLOAT, O, NONE, NONE, NONE}, TYPE_SPINNER, {}, BASIC},
    {{CAMMOD_BLOOM_GLARE_OVERRIDE, L"bloomGlareOverride", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {6282}, BLOOM_GLARE},
    {{CAMMOD_BLOOM_INTENSITY, L"bloomGlareBloomIntensity", TYPE_FLOAT, A, 1, 0, 100000}, TYPE_SPINNER, {6220, 6221}, BLOOM_GLARE},
    {{CAMMOD_GLARE_INTENSITY, L"bloomGlareGlareIntensity", TYPE_FLOAT, A, 1, 0, 100000}, TYPE_SPINNER, {6222, 6223}, BLOOM_GLARE},
    {{CAMMOD_BLOOM_GLARE_COLOR_INTENSITY, L"bloomGlareColorIntensity", TYPE_FLOAT, A, 0.3f, 0, 1}, TYPE_SPINNER, {6224, 6225}, BLOOM_GLARE},
    {{CAMMOD_BLOOM_GLARE_COLOR_SHIFT, L"bloomGlareColorShift", TYPE_FLOAT, A, 0.5f, 0, 1}, TYPE_SPINNER, {6226, 6227}, BLOOM_GLARE},
    {{CAMMOD_GLARE_STREAK_COUNT, L"bloomGlareStreakCount", TYPE_INT, A, 3, 1, 8}, TYPE_SPINNER, {6228, 6229}, BLOOM_GLARE},
    {{CAMMOD_GLARE_ROTATION, L"bloomGlareRotation", TYPE_FLOAT, A, 15, -10000000000.f, 10000000000.f}, TYPE_SPINNER, {6230, 6231}, BLOOM_GLARE},
    {{CAMMOD_GLARE_STREAK_BLUR, L"bloomGlareStreakBlur", TYPE_FLOAT, A, 0.2f, 0, 1}, TYPE_SPINNER, {6232, 6233}, BLOOM_GLARE},
    {{CAMMOD_BLOOM_GLARE_THRESHOLD, L"bloomGlareThreshold", TYPE_FLOAT, A, 1, 0, 100000}, TYPE_SPINNER, {6234, 6235}, BLOOM_GLARE},
    {{CAMMOD_BLOOM_GLARE_ENABLED, L"bloomGlareEnabled", TYPE_BOOL, A, 1, NONE, NONE}, TYPE_SINGLECHEKBOX, {6283}, BLOOM_GLARE},
    {{CAMMOD_OVERRIDE_SHARPENING, L"overrideSharpening", TYPE_BOOL, A, 0, NONE, NONE}, TYPE_SINGLECHEKBOX, {6379}, SHARPENING},
    {{CAMMOD_SHARPENING_AMOUNT, L"sharpeningAmount", TYPE_FLOAT, A, 1, 0, 10}, TYPE_SPINNER, {6380, 6382}, SHARPENING},
    {{CAMMOD_SHARPENING_RADIUS, L"sharpeningRadius", TYPE_FLOAT, A, 0.5f, 0, 50}, TYPE_SPINNER, {6384, 6386}, SHARPENING},
    {{CAMMOD_BLURRING_RADIUS, L"blurringRadius", TYPE_FLOAT, A, 1.33f, 0, 50}, TYPE_SPINNER, {6393, 6396}, SHARPENING},
    {{CAMMOD_SHARPENING_BLURRING_ENABLE, L"sharpeningBlurringEnable", TYPE_BOOL, A, 1, NONE, NONE}, TYPE_SINGLECHEKBOX, {6399}, SHARPENING},
    {{CAMMOD_GREEN_MAGENTA_TINT, L"greenMagentaTint", TYPE_FLOAT, A, 0, -1, 1}, TYPE_SPINNER, {5807, 5911}, TONE_MAPPING},
};
// clang-format on

void addCameraModParams(ParamBlockDesc2& block) {
    // Adds the parameters in table order, so moving a row also changes its place in the block.
    for (const Row& row : ROWS) {
        // Live rows pass 0 as the name resource; obsolete ones pass the common placeholder name.
        ParamDef& def = addParamRow(block, row.param, (row.param.flags & O) ? REMOVED_PARAM_NAME : 0);
        // Obsolete rows have no dialog control to bind. Their TYPE_SPINNER and BASIC entries
        // merely fill the columns and are not used.
        if (!row.controls.empty()) {
            def.BindControl(row.control, row.controls, row.map);
        }
    }
    // The values follow the order of the button ids in the row, not numerical order: button 6337
    // stores 0, 6253 stores 2 and 6254 stores 1. The projection rollout enables the convergence
    // distance for the value 1, so changing this order changes which button unlocks it.
    block.GetParamDef(CAMMOD_VR_CONVERGENCE_SOURCE).RadioValues({0, 2, 1});
    // Stored values start at 2, not at the item's position in the list, and must stay within the
    // row's range of 2 to 4. The default of 2 selects the spherical entry, and 3 is the value for
    // which the projection rollout enables the cylinder height.
    block.GetParamDef(CAMMOD_TYPE_OVERRIDE).ComboItems({{SPHERICAL_TEXT, 2}, {CYLINDRICAL_TEXT, 3}, {CUBEMAP_TEXT, 4}});
    // Each rollout is registered under its map number together with the procedure that enables its
    // controls. The block keeps a pointer to that procedure, which works because the accessors
    // return function-local statics rather than temporaries.
    block.AddRollout({BASIC, 5581, 6200, 0, 0, &basicModDlgProc()});
    block.AddRollout({TONE_MAPPING, 6103, 6201, 0, 0, &toneMapDlgProc()});
    block.AddRollout({PROJECTION, 6099, 6202, 0, 0, &projectionModDlgProc()});
    block.AddRollout({BLOOM_GLARE, 6101, 5077, 0, 0, &bloomGlareModDlgProc()});
    block.AddRollout({VIGNETTE, 6104, 6204, 0, 0, &vignetteModDlgProc()});
    block.AddRollout({SHARPENING, 6124, 5027, 0, 0, &sharpeningModDlgProc()});
}

ParamBlockDesc2& cameraModBlockDesc() {
    // P_MULTIMAP is needed because the controls are spread over six maps. P_VERSION goes with the
    // version set below, which is stored with the block and decides after a load which values are
    // converted. Naming the class descriptor here also constructs it before the block.
    static ParamBlockDesc2 block(0, L"CameraModPb", CAMERA_MOD_BLOCK_NAME, &cameraModClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    // The initialiser of a local static runs once, so later calls return the finished block
    // instead of adding its parameters and rollouts again. The comma expression sets version and
    // reference number first, then fills the block; the final `true` merely gives the static a
    // value.
    static const bool built = (block.SetVersion(CAMERA_MOD_BLOCK_VERSION), block.SetRefNo(0),
                               addCameraModParams(block), true);
    (void)built;
    return block;
}

// Builds the block during static initialisation of the module. Nothing else in this file calls
// cameraModBlockDesc, so without this reference the descriptor would have no parameter block
// attached.
[[maybe_unused]] ParamBlockDesc2& registeredCameraModBlock = cameraModBlockDesc();

} // namespace

RegisteredClassDesc<CameraMod>& cameraModClassDesc() {
    // A local static is constructed on first use, so the block's initialiser can ask for it
    // whatever the order in which source files are initialised. The class id is the same constant
    // that CameraMod exposes as CLASS_ID; the two must stay equal.
    static RegisteredClassDesc<CameraMod> desc(VANTOR_CAMERA_MOD_CLASS_ID, OSM_CLASS_ID, u"VantorCameraMod",
                                               u"Camera Modifiers", {}, 0);
    return desc;
}

} // namespace Tulmar::Vantor
