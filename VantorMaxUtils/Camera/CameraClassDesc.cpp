/*
 * Declares the camera's parameter block and class descriptor, and builds both while the module
 * loads. ROWS holds one row per parameter (ID, script name, type, flags, default, minimum,
 * maximum); addCameraParams turns the rows into definitions and attaches the shared accessor to
 * those listed in ACCESSED. cameraBlockDesc creates the block on the class descriptor and
 * completes it once, with rollouts, parameters and control bindings. The reference at the end of
 * the code triggers that first call. A new parameter needs a row, and also an ACCESSED entry if
 * CameraAccessor is to react to it.
 */
#include "VantorMaxUtils/Camera/CameraClassDesc.h"

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraAccessor.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/Camera/CameraRollouts.h"
#include "VantorMaxUtils/Common/ParamRows.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Tulmar::Vantor {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float PI = 3.14159265358979f;
constexpr StringResID CAMERA_BLOCK_NAME = 6117;

// Takes degrees and returns radians, the unit in which angle parameters are stored. It is meant
// for the default column only, because the limits of a TYPE_ANGLE row are written in plain
// degrees: the `fov` row has degrees(45), about 0.785, as its default, next to limits of 1 and
// 179. Wrapping a limit in this function would shrink the range to a few degrees, and a bare 45 as
// default would mean 45 radians.
float degrees(const float value) {
    return value * PI / 180.f;
}

// One-letter names for the SDK's parameter flags, which keep the columns of the table narrow. The
// enum is unscoped, so `A | R` is a plain int and a row without flags can simply say 0. V belongs
// on the list of nodes, whose length changes, and S on the map parameters, which hold a sub-object
// in place of a number.
enum Flag : int {
    A = P_ANIMATABLE,
    R = P_RESET_DEFAULT,
    I = P_INVISIBLE,
    S = P_SUBANIM,
    V = P_VARIABLE_SIZE,
    O = P_OBSOLETE,
};

// Marks a default or limit that a row does not have, as with the limits of switches and everything
// but the type of a node or map. Zero or infinity could not serve, since both are real limits in
// the table. A NaN is unequal even to itself, so code that reads the rows has to test for it with
// isnan and not with ==.
constexpr float NONE = std::numeric_limits<float>::quiet_NaN();

// clang-format off
const ParamRow ROWS[] = {
    {CAM_TARGETED, L"targeted", TYPE_BOOL, A | R, 1, NONE, NONE},
    {CAM_SHOW_CONE, L"showCone", TYPE_INT, A, 1, 0, 2},
    {CAM_SHOW_HORIZON_LINE, L"showHorizonLine", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_SHOW_ENVIRO_RANGES, L"showEnviroRanges", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_TARGET_DISTANCE, L"targetDistance", TYPE_WORLD, A, 100, 0.0001f, INF},
    {CAM_ENVIRO_NEAR, L"enviroNear", TYPE_WORLD, A, 0, 0, INF},
    {CAM_ENVIRO_FAR, L"enviroFar", TYPE_WORLD, A, 10000, 0.0001f, INF},
    {CAM_CLIPPING_NEAR, L"clippingNear", TYPE_WORLD, A, 0, 0, INF},
    {CAM_CLIPPING_FAR, L"clippingFar", TYPE_WORLD, A, 10000, 0.0001f, INF},
    {CAM_ENABLE_CLIPPING, L"enableClipping", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_FOV_SOURCE, L"fovSource", TYPE_INT, A, 0, 0, 1},
    {CAM_FOV, L"fov", TYPE_ANGLE, A, degrees(45), 1, 179},
    {CAM_FOCAL_LENGTH, L"focalLength", TYPE_FLOAT, A, 43.4558f, 0.000001f, 99999},
    {CAM_SENSOR_WIDTH, L"sensorWidth", TYPE_FLOAT, A, 36, 0.001f, 999999},
    {CAM_F_STOP, L"fStop", TYPE_FLOAT, A, 16, 0.01f, 50},
    {CAM_ISO, L"iso", TYPE_FLOAT, A, 100, 0.00001f, INF},
    {CAM_ZOOM_FACTOR, L"zoomFactor", TYPE_FLOAT, A, 1, 0.01f, 100},
    {CAM_SHUTTER_PARAM, L"shutterParam", TYPE_INT, A, 0, 0, 2},
    {CAM_SHUTTER_SPEED, L"shutterSpeed", TYPE_FLOAT, A, 50, 0.001f, 99999},
    {CAM_SHUTTER_ANGLE, L"shutterAngle", TYPE_ANGLE, A, degrees(180), 0.001f, 99999},
    {CAM_MBLUR_DURATION, L"mblurDuration", TYPE_FLOAT, A, 0.5f, 0.001f, 99999},
    {CAM_SHUTTER_OFFSET, L"shutterOffset", TYPE_FLOAT, A, 0, -1, 1},
    {CAM_REMOVED_PARAM, L"removedParam", TYPE_BOOL, O, 0, NONE, NONE},
    {CAM_SIMPLE_EXPOSURE, L"simpleExposure", TYPE_FLOAT, A, 0, -20, 20},
    {CAM_OVERRIDE_TONE_MAPPING, L"overrideToneMapping", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_ENABLE_TONE_MAPPING, L"enableToneMapping", TYPE_BOOL, A, 1, NONE, NONE},
    {CAM_HIGHLIGHT_COMPRESSION, L"highlightCompression", TYPE_FLOAT, A, 1, 0.01f, 999},
    {CAM_COLOR_TINT, L"colorTint", TYPE_RGBA, A, 1, NONE, NONE},
    {CAM_WHITE_BALANCE, L"whiteBalance", TYPE_FLOAT, A, 6500, 2000, 99999},
    {CAM_CONTRAST, L"contrast", TYPE_FLOAT, A, 1, 0, 99},
    {CAM_SATURATION, L"saturation", TYPE_FLOAT, A, 0, -1, 1},
    {CAM_FILMIC_HIGHLIGHTS, L"filmicHighlights", TYPE_FLOAT, A, 0, 0, 1},
    {CAM_FILMIC_SHADOWS, L"filmicShadows", TYPE_FLOAT, A, 0, 0, 1},
    {CAM_VIGNETTE, L"vignette", TYPE_FLOAT, A, 0, 0, 10},
    {CAM_OVERRIDE_LUT, L"overrideLut", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_ENABLE_LUT, L"enableLut", TYPE_BOOL, A, 1, NONE, NONE},
    {CAM_LUT_FILENAME, L"lutFilename", TYPE_FILENAME, A, NONE, NONE, NONE},
    {CAM_LUT_OPACITY, L"lutOpacity", TYPE_FLOAT, A, 1, 0, 1},
    {CAM_OVERRIDE_BLOOM_GLARE, L"overrideBloomGlare", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_ENABLE_BLOOM_GLARE, L"enableBloomGlare", TYPE_BOOL, A, 1, NONE, NONE},
    {CAM_BLOOM_INTENSITY, L"bloomIntensity", TYPE_FLOAT, A, 1, 0, 100000},
    {CAM_GLARE_INTENSITY, L"glareIntensity", TYPE_FLOAT, A, 1, 0, 100000},
    {CAM_BLOOM_GLARE_THRESHOLD, L"bloomGlareThreshold", TYPE_FLOAT, A, 1, 0, 100000},
    {CAM_BLOOM_GLARE_COLOR_INTENSITY, L"bloomGlareColorIntensity", TYPE_FLOAT, A, 0.3f, 0, 1},
    {CAM_BLOOM_GLARE_COLOR_SHIFT, L"bloomGlareColorShift", TYPE_FLOAT, A, 0.5f, 0, 1},
    {CAM_GLARE_STREAK_COUNT, L"glareStreakCount", TYPE_INT, A, 3, 1, 8},
    {CAM_GLARE_ROTATION, L"glareRotation", TYPE_ANGLE, A, degrees(15), -INF, INF},
    {CAM_GLARE_STREAK_BLUR, L"glareStreakBlur", TYPE_FLOAT, A, 0.2f, 0, 1},
    {CAM_OVERRIDE_SHARPENING, L"overrideSharpening", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_ENABLE_SHARPENING, L"enableSharpening", TYPE_BOOL, A, 1, NONE, NONE},
    {CAM_SHARPENING_AMOUNT, L"sharpeningAmount", TYPE_FLOAT, A, 1, 0, 10},
    {CAM_SHARPENING_RADIUS, L"sharpeningRadius", TYPE_FLOAT, A, 0.5f, 0, 50},
    {CAM_BLURRING_RADIUS, L"blurringRadius", TYPE_FLOAT, A, 1.33f, 0, 50},
    {CAM_PROJECTION, L"projection", TYPE_INT, A, 1, 0, 5},
    {CAM_CYLINDRICAL_FOV, L"cylindricalFov", TYPE_ANGLE, A, degrees(90), 0.0001f, 179},
    {CAM_ENABLE_VR, L"enableVr", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_VR_EYE_SEPARATION, L"vrEyeSeparation", TYPE_WORLD, A, 63, 0, INF},
    {CAM_VR_FRONT_OFFSET, L"vrFrontOffset", TYPE_WORLD, A, 0, -INF, INF},
    {CAM_VR_CONVERGENCE_SOURCE, L"vrConvergenceDistanceSource", TYPE_INT, A, 0, 0, 2},
    {CAM_VR_CONVERGENCE_DISTANCE, L"vrConvergenceDistance", TYPE_WORLD, A, 100, 0.000001f, INF},
    {CAM_ENABLE_CAMERA_MB, L"enableCameraMb", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_ENABLE_GEOMETRY_MB, L"enableGeometryMb", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_ENABLE_DOF, L"enableDof", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_OVERRIDE_FOCUS_DISTANCE, L"overrideFocusDistance", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_DOF_OVERRIDE_SOURCE, L"dofOverrideSource", TYPE_INT, A, 0, 0, 1},
    {CAM_DOF_OVERRIDE_FOCUS_DISTANCE, L"dofOverrideFocusDistance", TYPE_WORLD, A, 100, 0.001f, INF},
    {CAM_DOF_OVERRIDE_FOCUS_NODE, L"dofOverrideFocusNode", TYPE_INODE, 0, NONE, NONE, NONE},
    {CAM_OVERRIDE_BOKEH, L"overrideBokeh", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_BOKEH_TYPE, L"bokehType", TYPE_INT, A, 0, 0, 2},
    {CAM_BOKEH_BLADE_COUNT, L"bokehBladeCount", TYPE_INT, A, 6, 3, 128},
    {CAM_BOKEH_ROTATION, L"bokehRotation", TYPE_ANGLE, A, 0, -INF, INF},
    {CAM_BOKEH_MAP, L"bokehMap", TYPE_TEXMAP, S, NONE, NONE, NONE},
    {CAM_AUTO_VERTICAL_TILT, L"autoVerticalTilt", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_VERTICAL_TILT, L"verticalTilt", TYPE_FLOAT, A, 0, -100, 100},
    {CAM_VERTICAL_SHIFT, L"verticalShift", TYPE_FLOAT, A, 0, -100, 100},
    {CAM_HORIZONTAL_TILT, L"horizontalTilt", TYPE_FLOAT, A, 0, -100, 100},
    {CAM_HORIZONTAL_SHIFT, L"horizontalShift", TYPE_FLOAT, A, 0, -100, 100},
    {CAM_DISTORTION_TYPE, L"distortionType", TYPE_INT, A, 1, 1, 2},
    {CAM_DISTORTION_AMOUNT, L"distortionAmount", TYPE_FLOAT, A, 0, -1000, 1000},
    {CAM_DISTORTION_MAP, L"distortionMap", TYPE_TEXMAP, S, NONE, NONE, NONE},
    {CAM_ICON_SIZE, L"iconSize", TYPE_FLOAT, A, 1, 0.1f, 10},
    {CAM_ORTHO_VIEW_SIZE, L"orthoViewSize", TYPE_WORLD, A, 100, 0.0001f, INF},
    {CAM_OVERRIDE_VISIBILITY, L"overrideVisibility", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_EXCLUDE_LIST, L"excludeList", TYPE_INODE_TAB, V | R, NONE, NONE, NONE},
    {CAM_EXCLUDE_LIST_INCLUDE_MOD, L"excludeListIncludeMod", TYPE_BOOL, A | R, 0, NONE, NONE},
    {CAM_USE_LEGACY_TILT_SHIFT, L"useLegacyTiltShift", TYPE_BOOL, A | R, 0, NONE, NONE},
    {CAM_SHOW_LEGACY_UI, L"showLegacyUi", TYPE_BOOL, I | R, 0, NONE, NONE},
    {CAM_SHOW_CLIP_RANGE, L"showClipRange", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_FISHEYE_FOV, L"fisheyeFov", TYPE_ANGLE, A, degrees(180), 1, 360},
    {CAM_FISHEYE_PROJECTION, L"fisheyeProjection", TYPE_INT, A, 0, 0, 3},
    {CAM_FISHEYE_FORMAT, L"fisheyeFormat", TYPE_INT, A, 0, 0, 2},
    {CAM_FISHEYE_CLAMP_TO_FOV, L"fisheyeClampToFov", TYPE_BOOL, A, 1, NONE, NONE},
    {CAM_BLOOM_GLARE_SIZE, L"bloomGlareSize", TYPE_FLOAT, A, 15, 0, 100},
    {CAM_EXPOSURE_SOURCE, L"exposureSource", TYPE_INT, A, 0, 0, 2},
    {CAM_BOKEH_MAP_AFFECTS_EXPOSURE, L"bokehMapAffectsExposure", TYPE_BOOL, A, 0, NONE, NONE},
    {CAM_BOKEH_CENTER_BIAS, L"bokehCenterBias", TYPE_FLOAT, A, 0, -5, 5},
    {CAM_BOKEH_VIGNETTING, L"bokehVignetting", TYPE_FLOAT, A, 0, -3, 3},
    {CAM_BOKEH_ANISOTROPY, L"bokehAnisotropy", TYPE_FLOAT, A, 0, -0.999f, 0.999f},
    {CAM_GREEN_MAGENTA_TINT, L"greenMagentaTint", TYPE_FLOAT, A, 0, -1, 1},
};
// clang-format on

/// The parameters whose changes the accessor reacts to.
constexpr ParamID ACCESSED[] = {
    CAM_TARGETED,          CAM_TARGET_DISTANCE,       CAM_ENVIRO_NEAR,          CAM_ENVIRO_FAR,
    CAM_CLIPPING_NEAR,     CAM_CLIPPING_FAR,          CAM_FOV_SOURCE,           CAM_FOV,
    CAM_FOCAL_LENGTH,      CAM_SENSOR_WIDTH,          CAM_SHUTTER_PARAM,        CAM_SHUTTER_SPEED,
    CAM_SHUTTER_ANGLE,     CAM_MBLUR_DURATION,        CAM_LUT_FILENAME,         CAM_PROJECTION,
    CAM_ENABLE_CAMERA_MB,  CAM_ENABLE_GEOMETRY_MB,    CAM_ENABLE_DOF,           CAM_OVERRIDE_VISIBILITY,
    CAM_EXCLUDE_LIST,      CAM_EXCLUDE_LIST_INCLUDE_MOD, CAM_FISHEYE_PROJECTION, CAM_EXPOSURE_SOURCE,
};

} // namespace

// Adds the parameters in table order, then finishes through the returned definition what a row
// cannot express: the accessor, the tag of the LUT file name and the size of the exclude list.
void addCameraParams(ParamBlockDesc2& block) {
    for (const ParamRow& row : ROWS) {
        ParamDef& def = addParamRow(block, row);
        // Without an accessor a stored value changes nothing else in the block. `fov` is listed
        // and so updates the focal length, while `fStop` is not and is merely stored.
        if (std::find(std::begin(ACCESSED), std::end(ACCESSED), row.id) != std::end(ACCESSED)) {
            def.Accessor(&cameraAccessor());
        }
        if (row.id == CAM_LUT_FILENAME) {
            def.Tag(CAMERA_LUT_FILENAME_TAG, CAMERA_LUT_FILENAME_TAG_VALUE);
        }
        if (row.id == CAM_EXCLUDE_LIST) {
            // The list starts empty; its V flag lets it grow as nodes are added.
            def.TableSize(0);
        }
    }
}

// A function-local static is built on first use, so cameraBlockDesc can take its address during
// static initialisation, whatever order the source files are initialised in.
RegisteredClassDesc<Camera>& cameraClassDesc() {
    static RegisteredClassDesc<Camera> desc(VANTOR_CAM_CLASS_ID, CAMERA_CLASS_ID, u"VantorCam", u"Standard", {}, 0);
    return desc;
}

ParamBlockDesc2& cameraBlockDesc() {
    // P_VERSION and P_AUTO_CONSTRUCT call for a version and a reference number; neither is passed
    // here, so both have to be set before the block is used.
    static ParamBlockDesc2 block(0, L"VantorCameraCd", CAMERA_BLOCK_NAME, &cameraClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    // The comma expression runs from left to right, and only on the first call, because it
    // initialises a static. The controls are bound last, once the parameters they refer to exist.
    // None of the functions called here may call cameraBlockDesc() themselves: entering it again
    // while `built` is being initialised is undefined behaviour, so they have to work on the block
    // they are handed.
    static const bool built = (block.SetVersion(CAMERA_BLOCK_VERSION), block.SetRefNo(0), addCameraRollouts(block),
                               addCameraParams(block), bindCameraControls(block), true);
    (void)built;
    return block;
}

namespace {
// Nothing reads this reference; initialising it builds the block at load time, so the class
// descriptor has its block before the first camera is made. It has to stay below ROWS. The rows
// that call degrees() may be filled at run time, in order of definition within the file, and a
// block built before that would take its parameters from rows that are still zero.
[[maybe_unused]] ParamBlockDesc2& registeredCameraBlock = cameraBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
