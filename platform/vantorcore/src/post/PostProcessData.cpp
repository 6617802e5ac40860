/*
 * Gathers the post-processing parameters from a settings object into one PostProcessData. Each
 * value is fetched by its numeric property id and converted by a Property accessor, so a property
 * of an unsuitable type throws instead of giving a default. Values are passed on as stored,
 * without clamping or cross-checks.
 */
#include "vantor/post/PostProcessData.h"

#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

namespace {

// asFloat also takes an Int or a Bool, so a whole number stored as Int is read without an error.
f32 real(const ISettings& settings, const i32 id) {
    return settings.getProperty(id).asFloat();
}

bool flag(const ISettings& settings, const i32 id) {
    return settings.getProperty(id).asBool();
}

// asVec2Array does no conversion: a property of another type throws here, unlike the scalar reads.
CurveSetting curve(const ISettings& settings, const i32 nodesId, const i32 interpolationId) {
    CurveSetting result;
    result.points = settings.getProperty(nodesId).asVec2Array();
    // The table keeps the interpolation within 0..2, all of which are curve kinds.
    result.interpolation = CurveInterpolation(settings.getProperty(interpolationId).asInt());
    return result;
}

} // namespace

PostProcessData getPostProcessData(const ISettings& settings, const Pixel& imageSize, const CameraData&) {
    PostProcessData data;
    data.photographicExposure = flag(settings, 345);
    data.exposureValue = real(settings, 340);
    data.iso = real(settings, 341);
    data.fStop = real(settings, 342);
    data.shutterSpeed = real(settings, 343);
    data.whiteBalance = real(settings, 333);
    data.colorTint = settings.getProperty(344).asRgb();
    data.greenMagentaTint = real(settings, 891);

    data.toneMapping = flag(settings, 331);
    data.highlightCompression = real(settings, 332);
    data.contrast = real(settings, 339);
    data.saturation = real(settings, 348);
    data.filmicHighlights = real(settings, 346);
    data.filmicShadows = real(settings, 347);
    data.vignetteIntensity = real(settings, 349);
    data.vignetteFalloff = real(settings, 350);
    // The size comes from the caller, not from the settings.
    data.imageSize = imageSize;

    data.lutEnabled = flag(settings, 364);
    data.lutPath = settings.getProperty(384).asString();
    data.lutOpacity = real(settings, 366);
    data.lutLogInput = flag(settings, 367);

    data.curvesEnabled = flag(settings, 369);
    // Each channel owns two neighbouring ids, first the points, then the interpolation: channel 0
    // reads 370 and 371, channel 3 reads 376 and 377. Renumbering one curve property breaks this
    // arithmetic.
    for (i32 channel = 0; channel < 4; ++channel) {
        data.curves[channel] = curve(settings, 370 + 2 * channel, 371 + 2 * channel);
    }
    data.displayGamma = real(settings, 330);

    BloomGlareParams& bloom = data.bloomGlare;
    bloom.enabled = flag(settings, 368);
    bloom.bloomIntensity = real(settings, 353);
    bloom.glareIntensity = real(settings, 354);
    bloom.streakCount = settings.getProperty(355).asInt();
    bloom.rotation = real(settings, 356);
    bloom.streakBlur = real(settings, 357);
    bloom.colorIntensity = real(settings, 358);
    bloom.colorShift = real(settings, 359);
    bloom.threshold = real(settings, 360);
    bloom.size = real(settings, 387);
    bloom.legacy = flag(settings, 400);
    bloom.customAperture = flag(settings, 401);
    bloom.apertureBlades = flag(settings, 402);
    bloom.apertureSides = settings.getProperty(403).asInt();
    bloom.apertureRotation = real(settings, 404);
    return data;
}

} // namespace Tulmar::Vantor
