#include "vantor/post/ColorMapping.h"

#include "tulmar/math/Blackbody.h"
#include "vantor/render/Logger.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Contrast pivots around middle grey.
constexpr f32 MIDDLE_GREY = 0.18f;
/// The logarithmic LUT input spans 2^-10 .. 2^6 of linear light.
constexpr f32 LOG_MIN_EXPONENT = -10.f;
constexpr f32 LOG_RANGE = 16.f;

f32 luminance(const Rgb& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

/// Linear sRGB of a black body at `kelvin`, each component at least a small positive value.
Rgb blackbodyRgb(const f32 kelvin) {
    const Rgb rgb = xyzToLinearRgb(blackbodyColor(kelvin));
    return {std::max(rgb.r, 1e-4f), std::max(rgb.g, 1e-4f), std::max(rgb.b, 1e-4f)};
}

/// Turns a black body at `kelvin` into the colour of one at 6500 K, its green scaled by 1 - tint / 2 for the
/// green-magenta tint, keeping the luminance of white.
Rgb whiteBalanceMultiplier(const f32 kelvin, const f32 tint) {
    Rgb multiplier = blackbodyRgb(6500.f) / blackbodyRgb(kelvin);
    multiplier.g *= 1.f - 0.5f * tint;
    multiplier.a = 0.f;
    return multiplier / luminance(multiplier);
}

f32 exposureMultiplier(const PostProcessData& data) {
    if (!data.photographicExposure) {
        return std::exp2(data.exposureValue);
    }
    // Relative to ISO 100, f/8 and 1/100 s, which give 1.
    const f32 aperture = 8.f / data.fStop;
    return data.iso / 100.f * (100.f / data.shutterSpeed) * aperture * aperture;
}

f32 contrast(const f32 x, const f32 amount) {
    return x > 0.f ? MIDDLE_GREY * std::pow(x / MIDDLE_GREY, amount) : 0.f;
}

/// A shoulder that starts at 1 - highlights / 2 and approaches 1.
f32 filmicHighlights(const f32 x, const f32 highlights) {
    const f32 knee = 1.f - 0.5f * highlights;
    if (highlights <= 0.f || x <= knee) {
        return x;
    }
    const f32 over = x - knee;
    return knee + over / (1.f + over / (1.f - knee));
}

/// The extended Reinhard curve with `white` the value that becomes 1: white 1 leaves the value as it is, larger
/// whites compress the highlights more, towards x / (1 + x).
f32 reinhard(const f32 x, const f32 white) {
    if (white <= 0.f || x <= 0.f) {
        return x;
    }
    return x * (1.f + x / (white * white)) / (1.f + x);
}

/// A toe that darkens values below 1 and leaves the rest.
f32 filmicShadows(const f32 x, const f32 shadows) {
    return shadows > 0.f && x > 0.f && x < 1.f ? x * std::pow(x, shadows) : x;
}

f32 logEncode(const f32 x) {
    return (std::log2(std::max(x, std::exp2(LOG_MIN_EXPONENT))) - LOG_MIN_EXPONENT) / LOG_RANGE;
}

} // namespace

ColorMapping::ColorMapping(const PostProcessData& data, const SharedPtr<ILogger>& logger)
    : mData(data)
    , mScalarMultiplier(exposureMultiplier(data))
    , mWhiteBalance(whiteBalanceMultiplier(data.whiteBalance, data.greenMagentaTint))
    , mTint(data.colorTint.r, data.colorTint.g, data.colorTint.b)
    , mCurvesEnabled(data.curvesEnabled)
    // NaN fails the comparison as well.
    , mInverseGamma(data.displayGamma > 0.f && std::isfinite(data.displayGamma) ? 1.f / data.displayGamma : 1.f) {
    if (mCurvesEnabled) {
        for (i32 channel = 0; channel < 4; ++channel) {
            const CurveSetting& setting = data.curves[channel];
            mCurves[channel] =
                Curve(std::span(setting.points.data(), std::size_t(setting.points.size())), setting.interpolation);
        }
    }
    if (data.lutEnabled && !data.lutPath.isEmpty()) {
        Expected<Lut> lut = Lut::load(Io::Path(data.lutPath));
        if (lut) {
            mLut = std::move(*lut);
        } else if (logger) {
            LogMessage message;
            message.text = String(u"The LUT file \"") + data.lutPath + u"\" is left out: " + lut.error();
            logger->logMessage(message);
        }
    }
}

Rgb ColorMapping::getOverallMultiplier() const {
    return mScalarMultiplier * mWhiteBalance * mTint;
}

f32 ColorMapping::vignetteFactor(const Pixel& position) const {
    const Pixel& size = mData.imageSize;
    if (mData.vignetteIntensity <= 0.f || size.x <= 0 || size.y <= 0) {
        return 1.f;
    }
    const f32 halfX = 0.5f * f32(size.x);
    const f32 halfY = 0.5f * f32(size.y);
    const f32 dx = (f32(position.x) + 0.5f - halfX) / halfX;
    const f32 dy = (f32(position.y) + 0.5f - halfY) / halfY;
    // 0 in the centre, 1 in the corners.
    const f32 distance = std::min(std::sqrt(0.5f * (dx * dx + dy * dy)), 1.f);
    return std::max(0.f, 1.f - mData.vignetteIntensity * std::pow(distance, 2.f + 6.f * mData.vignetteFalloff));
}

Rgb ColorMapping::toneMap(const Rgb& input) const {
    if (!mData.toneMapping) {
        return input;
    }
    Rgb result = input;
    for (i32 c = 0; c < 3; ++c) {
        f32 x = contrast(input[c], mData.contrast);
        x = filmicShadows(x, mData.filmicShadows);
        x = filmicHighlights(x, mData.filmicHighlights);
        result[c] = reinhard(x, mData.highlightCompression);
    }
    if (mData.saturation != 0.f) {
        // Towards (or away from) the pixel's own luminance, so that -1 gives the grey of the same brightness.
        const f32 grey = luminance(result);
        const f32 amount = std::max(0.f, 1.f + mData.saturation);
        for (i32 c = 0; c < 3; ++c) {
            result[c] = grey + amount * (result[c] - grey);
        }
    }
    return result;
}

Rgb ColorMapping::applyCurves(const Rgb& input) const {
    if (!mCurvesEnabled) {
        return input;
    }
    Rgb result = input;
    for (i32 c = 0; c < 3; ++c) {
        result[c] = mCurves[ColorCurve::RED + c](mCurves[ColorCurve::MASTER](input[c]));
    }
    return result;
}

Rgb ColorMapping::applyLut(const Rgb& input) const {
    if (!mLut) {
        return input;
    }
    Rgb lookup = input;
    if (mData.lutLogInput) {
        for (i32 c = 0; c < 3; ++c) {
            lookup[c] = logEncode(input[c]);
        }
    }
    const Rgb mapped = mLut->map(lookup);
    Rgb result = input;
    for (i32 c = 0; c < 3; ++c) {
        result[c] = input[c] + mData.lutOpacity * (mapped[c] - input[c]);
    }
    return result;
}

Rgb ColorMapping::map(const Rgb& input, const Pixel& position, const ImageOperatorsFlags flags) const {
    const Rgb multiplier = getOverallMultiplier() * vignetteFactor(position);
    Rgb result = input;
    for (i32 c = 0; c < 3; ++c) {
        result[c] *= multiplier[c];
    }
    result = toneMap(result);
    if (!flags.has(ImageOperatorsFlag::SKIP_CURVES)) {
        result = applyCurves(result);
    }
    result = applyLut(result);
    for (i32 c = 0; c < 3; ++c) {
        // NaN becomes 0 as well.
        result[c] = std::max(0.f, result[c]);
    }
    if (!flags.has(ImageOperatorsFlag::SKIP_DISPLAY_GAMMA)) {
        result = applyDisplayGamma(result);
    }
    result.a = input.a;
    return result;
}

Rgb ColorMapping::applyDisplayGamma(const Rgb& input) const {
    if (mInverseGamma == 1.f) {
        return input;
    }
    Rgb result = input;
    for (i32 c = 0; c < 3; ++c) {
        result[c] = std::pow(input[c], mInverseGamma);
    }
    return result;
}

Rgb rgbToHsv(Rgb color) {
    f32 k = 0.f;
    if (color.g < color.b) {
        std::swap(color.g, color.b);
        k = -1.f;
    }
    // g is now the larger of g and b.
    if (color.r < color.g) {
        std::swap(color.r, color.g);
        k = -1.f / 3.f - k;
    }
    const f32 chroma = color.r - std::min(color.g, color.b);
    const f32 hue = chroma == 0.f ? 0.f : std::abs(k + (color.g - color.b) / (6.f * chroma)) * 360.f;
    const f32 saturation = color.r == 0.f ? 0.f : chroma / color.r;
    return {hue, saturation, color.r, 0.f};
}

Rgb xyzToLinearRgb(const Rgb& xyz) {
    return {3.2406f * xyz.r - 1.5372f * xyz.g - 0.4986f * xyz.b, -0.9689f * xyz.r + 1.8758f * xyz.g + 0.0415f * xyz.b,
            0.0557f * xyz.r - 0.2040f * xyz.g + 1.0570f * xyz.b, 0.f};
}

Rgb hsvToRgb(const Rgb& hsv) {
    const f32 h = hsv.r * (1.f / 360.f);
    const auto channel = [&](const f32 offset) {
        const f32 t = h + offset;
        const f32 c = std::clamp(std::abs((t - std::floor(t)) * 6.f - 3.f) - 1.f, 0.f, 1.f);
        return ((c - 1.f) * hsv.g + 1.f) * hsv.b;
    };
    return {channel(1.f), channel(2.f / 3.f), channel(1.f / 3.f), 0.f};
}

} // namespace Tulmar::Vantor
