// What the renderer reads of the camera: its overrides of the render settings, its visibility list and its motion
// blur.

#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"

#include "tulmar/core/Exception.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr f32 RADIANS_TO_DEGREES = 57.295776f;
constexpr f32 ONE_OVER_TWO_PI = 0.15915494f;

// The render core's property ids the camera overrides.
enum OverrideId : i32 {
    EXPOSURE_EV = 340,
    EXPOSURE_PHYSICAL = 345,
    TONE_MAPPING = 331,
    HIGHLIGHT_COMPRESSION = 332,
    WHITE_BALANCE = 333,
    CONTRAST = 339,
    COLOR_TINT = 344,
    FILMIC_HIGHLIGHTS = 346,
    FILMIC_SHADOWS = 347,
    SATURATION = 348,
    VIGNETTE = 349,
    GREEN_MAGENTA_TINT = 891,
    LUT = 364,
    LUT_FILE = 384,
    LUT_OPACITY = 366,
    BLOOM_GLARE = 368,
    BLOOM_GLARE_SIZE = 387,
    BLOOM_INTENSITY = 353,
    GLARE_INTENSITY = 354,
    GLARE_STREAK_COUNT = 355,
    GLARE_ROTATION = 356,
    GLARE_STREAK_BLUR = 357,
    BLOOM_COLOR_INTENSITY = 358,
    BLOOM_COLOR_SHIFT = 359,
    BLOOM_THRESHOLD = 360,
    SHARPENING_AMOUNT = 379,
    SHARPENING_RADIUS = 380,
    BLURRING_RADIUS = 382,
    SHARPENING = 383,
    ISO = 341,
    F_STOP = 342,
    SHUTTER_SPEED = 343,
};

enum class ExposureSource : int { GLOBAL = 0, SIMPLE = 1, PHYSICAL = 2 };
enum class ShutterParam : int { SPEED = 0, ANGLE = 1, DURATION = 2 };

} // namespace

void Camera::applyPostprocessOverrides(const TimeValue t, ISettingsOverrides& settings) {
    IParamBlock2* const block = pblock;
    const auto flag = [&](const ParamID id) { return block->GetInt(id, t) != 0; };
    const auto setFloat = [&](const i32 property, const ParamID id, const TimeValue at) {
        settings.setOverride(property, Property(block->GetFloat(id, at)));
    };
    const auto setFlag = [&](const i32 property, const ParamID id) {
        settings.setOverride(property, Property(flag(id)));
    };
    settings.clearOverrides();

    switch (ExposureSource(intParam(CAM_EXPOSURE_SOURCE, t))) {
    case ExposureSource::SIMPLE:
        settings.setOverride(EXPOSURE_PHYSICAL, Property(false));
        setFloat(EXPOSURE_EV, CAM_SIMPLE_EXPOSURE, t);
        break;
    case ExposureSource::PHYSICAL:
        settings.setOverride(EXPOSURE_PHYSICAL, Property(true));
        break;
    case ExposureSource::GLOBAL:
        break;
    }
    if (flag(CAM_OVERRIDE_TONE_MAPPING)) {
        setFlag(TONE_MAPPING, CAM_ENABLE_TONE_MAPPING);
        setFloat(HIGHLIGHT_COMPRESSION, CAM_HIGHLIGHT_COMPRESSION, t);
        const Color tint = block->GetColor(CAM_COLOR_TINT, t);
        const f32 inverse = 1.f / displayGamma();
        settings.setOverride(
            COLOR_TINT, Property(Rgb(std::pow(tint.r, inverse), std::pow(tint.g, inverse), std::pow(tint.b, inverse))));
        setFloat(WHITE_BALANCE, CAM_WHITE_BALANCE, t);
        setFloat(GREEN_MAGENTA_TINT, CAM_GREEN_MAGENTA_TINT, t);
        setFloat(CONTRAST, CAM_CONTRAST, t);
        setFloat(SATURATION, CAM_SATURATION, t);
        setFloat(FILMIC_HIGHLIGHTS, CAM_FILMIC_HIGHLIGHTS, t);
        setFloat(FILMIC_SHADOWS, CAM_FILMIC_SHADOWS, t);
        setFloat(VIGNETTE, CAM_VIGNETTE, t);
    }
    if (flag(CAM_OVERRIDE_LUT)) {
        setFlag(LUT, CAM_ENABLE_LUT);
        settings.setOverride(LUT_FILE, Property(readPbString(block, CAM_LUT_FILENAME, t)));
        setFloat(LUT_OPACITY, CAM_LUT_OPACITY, t);
    }
    if (flag(CAM_OVERRIDE_BLOOM_GLARE)) {
        setFlag(BLOOM_GLARE, CAM_ENABLE_BLOOM_GLARE);
        setFloat(BLOOM_GLARE_SIZE, CAM_BLOOM_GLARE_SIZE, t);
        setFloat(BLOOM_INTENSITY, CAM_BLOOM_INTENSITY, t);
        setFloat(GLARE_INTENSITY, CAM_GLARE_INTENSITY, t);
        setFloat(BLOOM_THRESHOLD, CAM_BLOOM_GLARE_THRESHOLD, t);
        setFloat(BLOOM_COLOR_INTENSITY, CAM_BLOOM_GLARE_COLOR_INTENSITY, t);
        setFloat(BLOOM_COLOR_SHIFT, CAM_BLOOM_GLARE_COLOR_SHIFT, t);
        settings.setOverride(GLARE_STREAK_COUNT, Property(i32(block->GetInt(CAM_GLARE_STREAK_COUNT, t))));
        setFloat(GLARE_STREAK_BLUR, CAM_GLARE_STREAK_BLUR, t);
        settings.setOverride(GLARE_ROTATION, Property(block->GetFloat(CAM_GLARE_ROTATION, t) * RADIANS_TO_DEGREES));
    }
    if (flag(CAM_OVERRIDE_SHARPENING)) {
        setFlag(SHARPENING, CAM_ENABLE_SHARPENING);
        setFloat(SHARPENING_AMOUNT, CAM_SHARPENING_AMOUNT, 0);
        setFloat(SHARPENING_RADIUS, CAM_SHARPENING_RADIUS, 0);
        setFloat(BLURRING_RADIUS, CAM_BLURRING_RADIUS, 0);
    }
    setFloat(ISO, CAM_ISO, t);
    setFloat(SHUTTER_SPEED, CAM_SHUTTER_SPEED, t);
    setFloat(F_STOP, CAM_F_STOP, t);
}

Optional<ExcludedNodes> Camera::getIncludeExcludeList(const TimeValue t) {
    if (pblock->GetInt(CAM_OVERRIDE_VISIBILITY, t) == 0) {
        return NONE;
    }
    return readNodeTabParam(pblock, CAM_EXCLUDE_LIST, CAM_EXCLUDE_LIST_INCLUDE_MOD);
}

bool Camera::isBloomGlareOverridden(const TimeValue t) {
    return pblock->GetInt(CAM_OVERRIDE_BLOOM_GLARE, t) != 0 && pblock->GetInt(CAM_ENABLE_BLOOM_GLARE, t) != 0;
}

CameraMotionBlurSettings Camera::getMotionBlurSettings(const TimeValue t) {
    CameraMotionBlurSettings result;
    result.cameraMotionBlur = pblock->GetInt(CAM_ENABLE_CAMERA_MB, t) != 0;
    result.geometryMotionBlur = pblock->GetInt(CAM_ENABLE_GEOMETRY_MB, t) != 0;
    const f32 fps = f32(GetFrameRate());
    switch (ShutterParam(intParam(CAM_SHUTTER_PARAM, t))) {
    case ShutterParam::SPEED:
        result.shutterTime = 1.f / pblock->GetFloat(CAM_SHUTTER_SPEED, t);
        break;
    case ShutterParam::ANGLE:
        result.shutterTime = pblock->GetFloat(CAM_SHUTTER_ANGLE, t) * ONE_OVER_TWO_PI / fps;
        break;
    case ShutterParam::DURATION:
        result.shutterTime = pblock->GetFloat(CAM_MBLUR_DURATION, t) / fps;
        break;
    default:
        TULMAR_STOP();
    }
    result.shutterOffset = pblock->GetFloat(CAM_SHUTTER_OFFSET, t);
    return result;
}

} // namespace Tulmar::Vantor
