/*
 * Applies a chain of colour corrections to an input map. prepareForRendering condenses the
 * properties into one Settings value, read from this map or from the one it borrows from, and
 * correct then applies it at each point. Exposure, tint and white balance act on linear values;
 * the steps from brightness to the curves act on sRGB-encoded ones, and the result is decoded at
 * the end. Mono is derived from the corrected colour, while bump comes straight from the input.
 */
#include "tintlib/ColorCorrectMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/Blackbody.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(ColorCorrectMap::ColorCorrectMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<ColorCorrectMap::SettingsSource>(
                {{u"own", ColorCorrectMap::SettingsSource::OWN},
                 {u"settingsMap", ColorCorrectMap::SettingsSource::SETTINGS_MAP}});
            return DataObjects::registerNativeGroup<ColorCorrectMap::ColorCorrectMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<ColorCorrectMap>();
    return true;
}();

/// A black body's colour in linear sRGB primaries.
Rgb blackbodyRgb(const f32 kelvin) {
    const Rgb xyz = blackbodyColor(kelvin);
    return {3.2404542f * xyz.r - 1.5371385f * xyz.g - 0.4985314f * xyz.b,
            -0.9692660f * xyz.r + 1.8760108f * xyz.g + 0.0415560f * xyz.b,
            0.0556434f * xyz.r - 0.2040259f * xyz.g + 1.0572252f * xyz.b};
}

// The sRGB transfer curve: negatives are clipped to 0, but values above 1 pass through the power
// branch without an upper limit.
f32 encode(const f32 linear) {
    const f32 v = std::max(0.f, linear);
    return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}

// Inverse of encode for values from 0 up; negatives are clipped here too.
f32 decode(const f32 encoded) {
    const f32 v = std::max(0.f, encoded);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

Rgb turnHue(const Rgb& c, const f32 degrees) {
    // Rotation about the grey axis.
    const f32 angle = degrees * 3.14159265f / 180.f;
    const f32 cosA = std::cos(angle), sinA = std::sin(angle);
    const f32 k = (1.f - cosA) / 3.f, s = sinA / std::sqrt(3.f);
    // The three weights sum to cosA + 3k = 1, so greys stay unchanged. At 120 degrees a = 0, b = 0
    // and d = 1, which turns pure red into pure green.
    const f32 a = cosA + k, b = k - s, d = k + s;
    return {a * c.r + b * c.g + d * c.b, d * c.r + a * c.g + b * c.b, b * c.r + d * c.g + a * c.b, c.a};
}

} // namespace

ColorCorrectMap::Settings ColorCorrectMap::readSettings(const ColorCorrectMapData& data) {
    Settings s;
    s.brightness = data.get(data.brightness);
    s.contrast = data.get(data.contrast);
    s.saturation = data.get(data.saturation);
    s.hueShift = data.get(data.hueShift);
    s.invert = data.get(data.invertColors);
    s.gamma = data.get(data.gamma);
    const Rgb reference = blackbodyRgb(6500.f), atTemperature = blackbodyRgb(data.get(data.temperature));
    for (i32 c = 0; c < 3; ++c) {
        // A temperature of 6500 gives a factor of 1 in each channel. A channel that is zero or
        // negative at the chosen temperature keeps 1, avoiding a division by zero or a flipped
        // sign.
        s.whiteBalance[c] = atTemperature[c] > 0.f ? reference[c] / atTemperature[c] : 1.f;
    }
    // A tint of 1 halves green and a tint of -1 scales it by 1.5.
    s.greenScale = 1.f - 0.5f * data.get(data.greenMagentaTint);
    // Exposure counts in stops: 1 doubles the colour and -1 halves it.
    s.exposureScale = std::exp2(data.get(data.exposure));
    s.tint = Detail::prepareColorOrMap(data.get(data.tint));
    if (data.get(data.lutEnable)) {
        // A LUT that does not load leaves the step out; the rest of the correction still applies.
        if (Expected<Lut> lut = Lut::load(data.get(data.lutFileName))) {
            s.lut = std::move(*lut);
        }
    }
    s.lutLog = data.get(data.lutConvertToLog);
    s.lutOpacity = data.get(data.lutOpacity);
    if (data.get(data.curvesEnable)) {
        s.curves = Curves(data.get(data.curvesColorCurve));
    }
    return s;
}

void ColorCorrectMap::prepareForRendering() const {
    mInput = Detail::prepareColorOrMap(mData.get(mData.inputMap));
    const EntityHolder<ColorCorrectMap> other = mData.get(mData.settingsMap);
    // With no settings map assigned, the map's own settings apply. Borrowing goes one level deep:
    // the other map's properties are read directly, without following its own settingsSource.
    const bool borrowed = mData.get(mData.settingsSource) == SettingsSource::SETTINGS_MAP && other;
    mSettings = readSettings(borrowed ? other->data() : mData);
}

Rgb ColorCorrectMap::correct(const Rgb& color, const IShadeContext& context, MapCache* cache) const {
    const Settings& s = mSettings;
    Rgb c = color * s.exposureScale * Detail::evalColor(s.tint, context, cache).color * s.whiteBalance;
    c.g *= s.greenScale;
    for (i32 i = 0; i < 3; ++i) {
        c[i] = encode(c[i]) + s.brightness;
        // Contrast pivots on 0.5: at contrast 2, a value of 0.7 becomes 0.9 and 0.3 becomes 0.1.
        c[i] = (c[i] - 0.5f) * s.contrast + 0.5f;
    }
    // The luma has to be taken before the loop, which overwrites the channels. A saturation of -1
    // leaves pure grey and 0 changes nothing.
    const f32 grey = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    for (i32 i = 0; i < 3; ++i) {
        c[i] = grey + (c[i] - grey) * (1.f + s.saturation);
    }
    if (s.hueShift != 0.f) {
        c = turnHue(c, s.hueShift);
    }
    for (i32 i = 0; i < 3; ++i) {
        if (s.invert) {
            c[i] = 1.f - c[i];
        }
        // Earlier steps can push a channel below 0, and pow of a negative base with a fractional
        // exponent is NaN.
        c[i] = std::pow(std::max(0.f, c[i]), 1.f / s.gamma);
    }
    if (s.lut) {
        Rgb input = c;
        if (s.lutLog) {
            for (i32 i = 0; i < 3; ++i) {
                // The log input needs linear values, hence the decode, and the floor keeps log2
                // finite at black. Linear 1/256 maps to 0, 1 to 0.5 and 256 to 1.
                input[i] = std::log2(std::max(decode(c[i]), 1e-6f)) / 16.f + 0.5f;
            }
        }
        // The opacity blends from c and not from the log-encoded input, so opacity 0 gives back
        // the colour before the LUT.
        c = c + (s.lut->map(input) - c) * s.lutOpacity;
    }
    if (s.curves) {
        c = s.curves->map(c);
    }
    for (i32 i = 0; i < 3; ++i) {
        c[i] = decode(c[i]);
    }
    // The arithmetic above may have altered alpha, so the incoming one is restored.
    c.a = color.a;
    return c;
}

RgbAlpha ColorCorrectMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const RgbAlpha input = Detail::evalColor(mInput, context, cache);
    return {correct(input.color, context, cache), input.alpha};
}

MonoAlpha ColorCorrectMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const RgbAlpha color = evalColorImpl(context, cache);
    return {color.color.mono(), color.alpha};
}

Dir ColorCorrectMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mInput, context, cache);
}

} // namespace Tulmar
