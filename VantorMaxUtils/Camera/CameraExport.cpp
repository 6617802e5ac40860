// What the renderer reads of the camera: its overrides of the render settings, its visibility list and its motion
// blur.

#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxShared/TexmapImage.h"

#include "tulmar/core/Exception.h"
#include "vantor/core/IRenderingCore.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// 180 divided by pi, for the glare rotation: the parameter is in radians and the override in
// degrees.
constexpr f32 RADIANS_TO_DEGREES = 57.295776f;
// Turns a shutter angle in radians into the fraction of a full turn it covers.
constexpr f32 ONE_OVER_TWO_PI = 0.15915494f;
constexpr f32 PI = 3.14159265358979f;
// This is 359 degrees in radians. A stereographic image grows without bound as the field of view
// nears the full 360.
constexpr f32 MAX_STEREOGRAPHIC_FOV = 6.265732f;
// Coefficients closer to zero than this count as zero, which keeps them out of the divisions in
// fisheyeFovLimit.
constexpr f32 FISHEYE_MAPPING_EPSILON = 0.000001f;
constexpr i32 DISTORTION_MAP_RESOLUTION = 300;
constexpr i32 DOF_USE = 1024;

// The render core's property ids the camera overrides.
enum OverrideId : i32 {
    // These numbers are what reaches the render core through setOverride, so a changed value would
    // steer a different setting. They follow no order, and new entries need their explicit id.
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

// The values in these enums are the integers stored in the parameter block, which the code casts
// directly. Renumbering one would change the meaning of saved scenes.
enum class ExposureSource : int { GLOBAL = 0, SIMPLE = 1, PHYSICAL = 2 };
enum class ShutterParam : int { SPEED = 0, ANGLE = 1, DURATION = 2 };
enum class ConvergenceSource : int { INFINITY_DISTANCE = 0, VALUE = 1, FOCAL_DISTANCE = 2 };
enum class CameraBokeh : int { CIRCULAR = 0, BLADED = 1, CUSTOM = 2 };
enum class CameraDistortion : int { CUBIC = 1, TEXMAP = 2 };

/// The fisheye mapping coefficient of each `fisheyeProjection` value.
constexpr f32 FISHEYE_MAPPINGS[] = {0.f, -0.5f, -1.f, 0.5f};

/// Fills a time-sampled member: each of the samples the caller gave it over the motion-blur interval, else its
/// static value at t.
template <typename ValueAt>
void fillSampled(CameraData& data, const DataObjects::PropertyLocator<AnimatedType<f32>>& member, const TimeValue t,
                 const Interval motionBlur, ValueAt&& valueAt) {
    // The sample count already present in the member is the caller's request, so it has to be set
    // before fillCameraData runs. Zero samples means a static value, and the loop below then does
    // nothing.
    AnimatedType<f32> value = data.get(member);
    const i32 count = value.sampleCount();
    if (count == 0) {
        value.setStatic(valueAt(t));
    }
    for (i32 i = 0; i < count; ++i) {
        // One sample takes the interval start.
        const f32 f = count > 1 ? f32(i) / f32(count - 1) : 0.f;
        // Spreads the samples evenly with both ends included: five samples over ticks 0 to 160
        // land on 0, 40, 80, 120 and 160. The cast drops any fraction of a tick.
        value.samples()[i] = valueAt(TimeValue((1.f - f) * f32(motionBlur.Start()) + f * f32(motionBlur.End())));
    }
    // The work was done on a local value, so it has to be written back to take effect.
    data.set(member, std::move(value));
}

/// The widest fisheye field of view the mapping coefficient k can show.
f32 fisheyeFovLimit(const f32 k) {
    // With k = 0.5, pi / k is a full turn and the 359 degree cap wins. With k = -0.5 the limit is
    // the full 360 degrees, with k = -1 it is 180, and with k = 0 there is no limit below the full
    // turn.
    if (k > FISHEYE_MAPPING_EPSILON) {
        return std::min(MAX_STEREOGRAPHIC_FOV, PI / k);
    }
    if (k < -FISHEYE_MAPPING_EPSILON) {
        return std::min(2.f * PI, -PI / k);
    }
    return 2.f * PI;
}

} // namespace

// Translates the parameter block into the renderer's camera data and settings overrides for time
// t. Members whose feature is off are mostly left untouched, so `data` should arrive with its
// defaults in place. Field of view, orthographic width, fisheye angle and focus distance can vary
// over the motion-blur interval; everything else is read once at t.
void Camera::fillCameraData(const TimeValue t, const Interval motionBlur, const int bokehResolution,
                            ISettingsOverrides& settings, CameraData& data) {
    IParamBlock2* const block = pblock;
    const auto flag = [&](const ParamID id) { return block->GetInt(id, t) != 0; };
    const auto real = [&](const ParamID id) { return block->GetFloat(id, t); };
    // Has to run first: it clears all the overrides, and would wipe the depth of field override
    // set further down.
    applyPostprocessOverrides(t, settings);

    fillSampled(data, data.fieldOfView, t, motionBlur, [&](const TimeValue at) { return getPerspectiveFov(at); });
    data.set(data.sensorWidth, millimetresToSceneUnits(real(CAM_SENSOR_WIDTH)));
    if (flag(CAM_ENABLE_CLIPPING)) {
        data.set(data.nearClip, real(CAM_CLIPPING_NEAR));
        data.set(data.farClip, real(CAM_CLIPPING_FAR));
    }
    const int projection = intParam(CAM_PROJECTION, t);
    // The stored projection number is cast straight to CameraType, so the two numberings must stay
    // equal.
    data.set(data.type, CameraType(projection));
    // Height of the image on a cylinder of radius 1: a vertical angle of 90 degrees gives 2 *
    // tan(45 degrees) = 2.
    data.set(data.cylinderHeight, 2.f * std::tan(real(CAM_CYLINDRICAL_FOV) / 2.f));
    fillSampled(data, data.orthoWidth, t, motionBlur,
                [&](const TimeValue at) { return block->GetFloat(CAM_ORTHO_VIEW_SIZE, at); });

    if (CameraProjection(projection) == CameraProjection::FISHEYE) {
        // The parameter indexes the table directly, so its values must stay within 0 to 3 and in
        // the table's order.
        const f32 k = FISHEYE_MAPPINGS[intParam(CAM_FISHEYE_PROJECTION, t)];
        data.set(data.fisheyeMapping, k);
        data.set(data.fisheyeFormat, FisheyeFormat(intParam(CAM_FISHEYE_FORMAT, t)));
        const f32 limit = fisheyeFovLimit(k);
        // The limit is applied to each sample, so an animated angle is capped only at the times
        // when it exceeds what the mapping can show.
        fillSampled(data, data.fisheyeFov, t, motionBlur,
                    [&](const TimeValue at) { return std::min(block->GetFloat(CAM_FISHEYE_FOV, at), limit); });
        data.set(data.fisheyeClampToFov, flag(CAM_FISHEYE_CLAMP_TO_FOV));
    }

    // VR needs both a projection the core supports and the user's switch, so a switch left on
    // under another projection has no effect.
    data.set(data.vrEnabled, IRenderingCore::supportsVr(projection) && flag(CAM_ENABLE_VR));
    if (data.get(data.vrEnabled)) {
        data.set(data.vrFrontOffset, real(CAM_VR_FRONT_OFFSET));
        data.set(data.vrEyeSeparation, real(CAM_VR_EYE_SEPARATION));
        switch (ConvergenceSource(intParam(CAM_VR_CONVERGENCE_SOURCE, t))) {
        case ConvergenceSource::INFINITY_DISTANCE:
            // Convergence at infinity is expressed by leaving the distance unset.
            break;
        case ConvergenceSource::VALUE:
            data.set(data.vrConvergenceDistance, real(CAM_VR_CONVERGENCE_DISTANCE));
            break;
        case ConvergenceSource::FOCAL_DISTANCE:
            // Uses the stored target distance, not the depth of field's override distance.
            data.set(data.vrConvergenceDistance, real(CAM_TARGET_DISTANCE));
            break;
        default:
            TULMAR_STOP();
        }
    }

    data.set(data.dofEnabled, flag(CAM_ENABLE_DOF));
    // Written whether depth of field is on or off, so the camera's switch decides over the global
    // setting in both cases.
    settings.setOverride(DOF_USE, Property(data.get(data.dofEnabled)));
    if (flag(CAM_OVERRIDE_FOCUS_DISTANCE)) {
        INode* const node = getCameraNode();
        fillSampled(data, data.focusDistance, t, motionBlur, [&](const TimeValue at) {
            // Evaluated per sample, so a moving focus node is followed during the exposure.
            // Without a camera node there is no view axis to measure along, and the typed distance
            // is used.
            return node != nullptr ? getFocusDistance(node, at) : block->GetFloat(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, at);
        });
    }

    if (flag(CAM_OVERRIDE_BOKEH)) {
        // Circular is set first as the fallback: a custom bokeh without a map, or with an empty
        // image, ends up with it.
        data.set(data.bokehType, BokehType::CIRCULAR);
        data.set(data.bokehRotation, 0.f);
        switch (CameraBokeh(intParam(CAM_BOKEH_TYPE, t))) {
        case CameraBokeh::CIRCULAR:
            break;
        case CameraBokeh::BLADED:
            data.set(data.bokehType, BokehType::BLADED);
            data.set(data.bokehBlades, i32(block->GetInt(CAM_BOKEH_BLADE_COUNT, t)));
            data.set(data.bokehRotation, real(CAM_BOKEH_ROTATION));
            break;
        case CameraBokeh::CUSTOM:
            if (Texmap* const map = referenceParam<Texmap>(CAM_BOKEH_MAP, t)) {
                data.set(data.bokehImage, evalTexmapImage(map, bokehResolution, bokehResolution, t));
                data.set(data.bokehImageAffectsExposure, flag(CAM_BOKEH_MAP_AFFECTS_EXPOSURE));
                const ColorImage image = data.get(data.bokehImage);
                // The type changes only once the map has produced pixels, so the renderer isn't
                // told to use an empty image.
                if (image.width * image.height > 0) {
                    data.set(data.bokehType, BokehType::TEXMAP);
                }
            }
            break;
        default:
            TULMAR_STOP();
        }
    }
    // These three apply even when the bokeh shape isn't overridden.
    data.set(data.bokehCenterBias, real(CAM_BOKEH_CENTER_BIAS));
    data.set(data.bokehVignetting, real(CAM_BOKEH_VIGNETTING));
    data.set(data.bokehAnisotropy, real(CAM_BOKEH_ANISOTROPY));

    switch (CameraDistortion(intParam(CAM_DISTORTION_TYPE, t))) {
    case CameraDistortion::CUBIC: {
        const f32 amount = real(CAM_DISTORTION_AMOUNT);
        data.set(data.distortionAmount, amount);
        // An amount of 0 would leave the image as it is, so it is exported as no distortion.
        data.set(data.distortionType, amount != 0.f ? DistortionType::CUBIC : DistortionType::NONE);
        break;
    }
    case CameraDistortion::TEXMAP:
        if (Texmap* const map = referenceParam<Texmap>(CAM_DISTORTION_MAP, t)) {
            data.set(data.distortionImage,
                     evalTexmapImage(map, DISTORTION_MAP_RESOLUTION, DISTORTION_MAP_RESOLUTION, t));
            data.set(data.distortionType, DistortionType::TEXMAP);
        } else {
            data.set(data.distortionType, DistortionType::NONE);
        }
        break;
    default:
        TULMAR_STOP();
    }
}

// Rebuilds the overrides from scratch. Tone mapping, LUT, bloom and glare, and sharpening are each
// written only when their override switch is on; otherwise the global render settings stay in
// force for that group.
void Camera::applyPostprocessOverrides(const TimeValue t, ISettingsOverrides& settings) {
    IParamBlock2* const block = pblock;
    const auto flag = [&](const ParamID id) { return block->GetInt(id, t) != 0; };
    // The time is an argument because the sharpening amounts and radii are read at time 0, while
    // the other values are read at t.
    const auto setFloat = [&](const i32 property, const ParamID id, const TimeValue at) {
        settings.setOverride(property, Property(block->GetFloat(id, at)));
    };
    const auto setFlag = [&](const i32 property, const ParamID id) {
        settings.setOverride(property, Property(flag(id)));
    };
    // Removes what an earlier call set, so a group that has since been switched off falls back to
    // the global settings.
    settings.clearOverrides();

    switch (ExposureSource(intParam(CAM_EXPOSURE_SOURCE, t))) {
    case ExposureSource::SIMPLE:
        settings.setOverride(EXPOSURE_PHYSICAL, Property(false));
        setFloat(EXPOSURE_EV, CAM_SIMPLE_EXPOSURE, t);
        break;
    case ExposureSource::PHYSICAL:
        // No EV is written here: physical exposure works from the ISO, shutter speed and f-stop
        // set at the end.
        settings.setOverride(EXPOSURE_PHYSICAL, Property(true));
        break;
    case ExposureSource::GLOBAL:
        break;
    }
    if (flag(CAM_OVERRIDE_TONE_MAPPING)) {
        setFlag(TONE_MAPPING, CAM_ENABLE_TONE_MAPPING);
        setFloat(HIGHLIGHT_COMPRESSION, CAM_HIGHLIGHT_COMPRESSION, t);
        const Color tint = block->GetColor(CAM_COLOR_TINT, t);
        // Raises the tint to 1 / gamma, which takes it from linear to display values. At gamma 2.2
        // a component of 0.5 becomes about 0.73, while 0 and 1 stay as they are.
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
    // Written in every exposure mode, with no switch of their own.
    setFloat(ISO, CAM_ISO, t);
    setFloat(SHUTTER_SPEED, CAM_SHUTTER_SPEED, t);
    setFloat(F_STOP, CAM_F_STOP, t);
}

Optional<ExcludedNodes> Camera::getIncludeExcludeList(const TimeValue t) {
    // NONE says that the camera leaves visibility alone, which is different from returning a list
    // that happens to be empty.
    if (pblock->GetInt(CAM_OVERRIDE_VISIBILITY, t) == 0) {
        return NONE;
    }
    return readNodeTabParam(pblock, CAM_EXCLUDE_LIST, CAM_EXCLUDE_LIST_INCLUDE_MOD);
}

// True only if the camera takes over the bloom and glare group and also turns the effect on;
// overriding it to off gives false.
bool Camera::isBloomGlareOverridden(const TimeValue t) {
    return pblock->GetInt(CAM_OVERRIDE_BLOOM_GLARE, t) != 0 && pblock->GetInt(CAM_ENABLE_BLOOM_GLARE, t) != 0;
}

CameraMotionBlurSettings Camera::getMotionBlurSettings(const TimeValue t) {
    CameraMotionBlurSettings result;
    result.cameraMotionBlur = pblock->GetInt(CAM_ENABLE_CAMERA_MB, t) != 0;
    result.geometryMotionBlur = pblock->GetInt(CAM_ENABLE_GEOMETRY_MB, t) != 0;
    const f32 fps = f32(GetFrameRate());
    // Each case yields seconds. A speed of 200 gives 1 / 200 = 0.005. At 25 frames per second, an
    // angle of pi is half a turn, so 0.5 / 25 = 0.02, and a duration of 0.5 frames gives the same
    // 0.02.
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
