/*
 * Blends a bottom and a top input with a selectable mode, weighted by a mix map.
 * prepareForRendering caches all parameters and has to run before evaluation. For colour, each
 * channel is adjusted by multiplier and contrast, optionally encoded to sRGB, combined, and then
 * faded in by mixAmount. Mono evaluation reduces that finished colour, while bump evaluation uses
 * the mix amount alone.
 */
#include "tintlib/MixMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(MixMap::MixMapData),
        [] {
            using M = MixMap::Mode;
            DataObjects::autoRegisterExtendedEnum<M>({{u"add", M::ADD},
                                                      {u"subtract", M::SUBTRACT},
                                                      {u"multiply", M::MULTIPLY},
                                                      {u"divide", M::DIVIDE},
                                                      {u"minimum", M::MINIMUM},
                                                      {u"maximum", M::MAXIMUM},
                                                      {u"mix", M::MIX},
                                                      {u"gamma", M::GAMMA},
                                                      {u"difference", M::DIFFERENCE},
                                                      {u"screen", M::SCREEN},
                                                      {u"overlay", M::OVERLAY},
                                                      {u"color_dodge", M::COLOR_DODGE},
                                                      {u"color_burn", M::COLOR_BURN},
                                                      {u"linear_burn", M::LINEAR_BURN},
                                                      {u"linear_light", M::LINEAR_LIGHT},
                                                      {u"soft_light", M::SOFT_LIGHT},
                                                      {u"hard_light", M::HARD_LIGHT},
                                                      {u"vivid_light", M::VIVID_LIGHT},
                                                      {u"pin_light", M::PIN_LIGHT},
                                                      {u"hard_mix", M::HARD_MIX},
                                                      {u"exclusion", M::EXCLUSION}});
            return DataObjects::registerNativeGroup<MixMap::MixMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<MixMap>();
    return true;
}();

// Encodes a linear value with the sRGB curve, so 0.5 becomes about 0.735. Negative input becomes
// 0, which also keeps std::pow from returning NaN; values above 1 are not limited.
f32 toSRgb(const f32 linear) {
    const f32 v = std::max(0.f, linear);
    return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
}

// Inverse of toSRgb for values from 0 up; negative input becomes 0 here as well.
f32 fromSRgb(const f32 encoded) {
    const f32 v = std::max(0.f, encoded);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

/// Division that answers 0 instead of infinity or NaN for a zero divisor.
f32 safeDivide(const f32 a, const f32 b) {
    return b != 0.f ? a / b : 0.f;
}

} // namespace

// Combines one channel of bottom b and top t at full strength; evalColorImpl applies the mix
// amount afterwards. Results are not clamped in general: ADD can exceed 1, and SUBTRACT or
// LINEAR_BURN can fall below 0.
f32 MixMap::combine(const Mode mode, const f32 b, const f32 t) {
    switch (mode) {
    case Mode::ADD:
        return b + t;
    case Mode::SUBTRACT:
        return b - t;
    case Mode::MULTIPLY:
        return b * t;
    case Mode::DIVIDE:
        return safeDivide(b, t);
    case Mode::MINIMUM:
        return std::min(b, t);
    case Mode::MAXIMUM:
        return std::max(b, t);
    case Mode::MIX:
        // Plain replacement by the top, which the caller's fade turns into an ordinary linear
        // blend.
        return t;
    case Mode::GAMMA:
        // The top acts as gamma: b = 0.25 with t = 2 gives 0.5. A gamma of zero or less leaves the
        // bottom as it is, and a bottom of zero or less gives 0, so std::pow sees positive bases
        // only.
        return t <= 0.f ? b : b > 0.f ? std::pow(b, 1.f / t) : 0.f;
    case Mode::DIFFERENCE:
        return std::abs(b - t);
    case Mode::SCREEN:
        return 1.f - (1.f - b) * (1.f - t);
    case Mode::OVERLAY:
        return b < 0.5f ? 2.f * b * t : 1.f - 2.f * (1.f - b) * (1.f - t);
    case Mode::COLOR_DODGE:
        // b = 0.3 and t = 0.4 give 0.3 / 0.6 = 0.5. The first test covers t = 1, where safeDivide
        // would answer 0 and turn the brightest case black.
        return t >= 1.f ? 1.f : std::min(1.f, safeDivide(b, 1.f - t));
    case Mode::COLOR_BURN:
        // b = 0.7 and t = 0.5 give 1 - 0.3 / 0.5 = 0.4. The first test covers t = 0, where
        // safeDivide would answer 0 and the result would jump to 1.
        return t <= 0.f ? 0.f : std::max(0.f, 1.f - safeDivide(1.f - b, t));
    case Mode::LINEAR_BURN:
        return b + t - 1.f;
    case Mode::LINEAR_LIGHT:
        return b + 2.f * t - 1.f;
    case Mode::SOFT_LIGHT:
        // t = 0.5 leaves b unchanged, t = 0 darkens it to b * b and t = 1 lightens it to 2b - b *
        // b.
        return (1.f - 2.f * t) * b * b + 2.f * t * b;
    case Mode::HARD_LIGHT:
        return t < 0.5f ? 2.f * b * t : 1.f - 2.f * (1.f - b) * (1.f - t);
    case Mode::VIVID_LIGHT:
        // Each half of the top's range is stretched to 0..1: t = 0.25 burns with 0.5, and t = 0.75
        // dodges with 0.5.
        return t < 0.5f ? combine(Mode::COLOR_BURN, b, 2.f * t) : combine(Mode::COLOR_DODGE, b, 2.f * t - 1.f);
    case Mode::PIN_LIGHT:
        return t < 0.5f ? std::min(b, 2.f * t) : std::max(b, 2.f * t - 1.f);
    case Mode::HARD_MIX:
        return b + t >= 1.f ? 1.f : 0.f;
    case Mode::EXCLUSION:
        return b + t - 2.f * b * t;
    }
    TULMAR_STOP();
}

void MixMap::prepareForRendering() const {
    mMode = mData.get(mData.mode);
    mMix = Detail::prepareColorOrMap(mData.get(mData.mixMap));
    mInSRgb = mData.get(mData.mixInSRgb);
    mTop = {Detail::prepareColorOrMap(mData.get(mData.topMap)), mData.get(mData.topMultiplier),
            mData.get(mData.topContrast)};
    mBottom = {Detail::prepareColorOrMap(mData.get(mData.bottomMap)), mData.get(mData.bottomMultiplier),
               mData.get(mData.bottomContrast)};
    mCurveEnabled = mData.get(mData.mixingCurveEnable);
    mCurveTop = mData.get(mData.mixingCurveTop);
    mCurveBottom = mData.get(mData.mixingCurveBottom);
}

// Weight of the combined result, always within 0..1 for an ordinary mix value, optionally reshaped
// by a smooth curve between the two curve limits.
f32 MixMap::mixAmount(const IShadeContext& context, MapCache* cache) const {
    const f32 m = std::clamp(Detail::evalMono(mMix, context, cache).value, 0.f, 1.f);
    if (!mCurveEnabled) {
        return m;
    }
    // Limits that coincide or are swapped leave no range to divide by, so the curve becomes a hard
    // step at the bottom limit.
    if (mCurveTop <= mCurveBottom) {
        return m >= mCurveBottom ? 1.f : 0.f;
    }
    // With limits 0.2 and 0.6, m = 0.3 gives s = 0.25 and a weight of about 0.156.
    const f32 s = std::clamp((m - mCurveBottom) / (mCurveTop - mCurveBottom), 0.f, 1.f);
    return s * s * (3.f - 2.f * s);
}

// Scales first, then stretches around the middle value 0.5: 0.6 with multiplier 1 and contrast 1
// becomes 0.7. Contrast -1 flattens everything to 0.5, and the result may leave 0..1.
f32 MixMap::adjust(const Input& input, const f32 value) const {
    return (value * input.multiplier - 0.5f) * (1.f + input.contrast) + 0.5f;
}

RgbAlpha MixMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const RgbAlpha bottom = Detail::evalColor(mBottom.value, context, cache);
    const RgbAlpha top = Detail::evalColor(mTop.value, context, cache);
    const f32 m = mixAmount(context, cache);
    RgbAlpha result;
    for (i32 c = 0; c < 3; ++c) {
        f32 b = adjust(mBottom, bottom.color[c]);
        f32 t = adjust(mTop, top.color[c]);
        // Encoding comes after the adjustment, so multiplier and contrast act on linear values in
        // both settings, while the combining and the fade below happen in the encoded space.
        if (mInSRgb) {
            b = toSRgb(b);
            t = toSRgb(t);
        }
        // Fades from the adjusted bottom to the combined value. MULTIPLY with b = 0.5, t = 0.4 and
        // m = 0.5 gives 0.5 + (0.2 - 0.5) * 0.5 = 0.35.
        f32 value = b + (combine(mMode, b, t) - b) * m;
        result.color[c] = mInSRgb ? fromSRgb(value) : value;
    }
    // Alpha ignores the mode and is blended linearly; the colour's own alpha is then set to match.
    result.alpha = bottom.alpha + (top.alpha - bottom.alpha) * m;
    result.color.a = result.alpha;
    return result;
}

MonoAlpha MixMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    // The mode works on each channel before the reduction to mono, which for non-linear modes
    // differs from combining two mono values.
    const RgbAlpha color = evalColorImpl(context, cache);
    return {color.color.mono(), color.alpha};
}

// Mode, multiplier and contrast do not affect the bump; it is a plain linear blend of both inputs.
Dir MixMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 m = mixAmount(context, cache);
    return Detail::evalBump(mBottom.value, context, cache) * (1.f - m) +
           Detail::evalBump(mTop.value, context, cache) * m;
}

} // namespace Tulmar
