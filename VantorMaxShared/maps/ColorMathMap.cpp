/*
 * Scales, offsets, inverts and clamps a colour or an input map. prepareForRendering copies the
 * data group into the mutable members that adjust and the evaluations read, so it has to run
 * before them; getConstantValue sees to that itself through ensurePrepared. Colour and mono
 * results pass through adjust, while bump takes only its own multiplier and the sign of the
 * invert.
 */
#include "VantorMaxShared/maps/ColorMathMap.h"

#include "tintlib/PreparedInputs.h"

#include <algorithm>

namespace Tulmar {

RgbAlpha ColorMathMap::adjust(const RgbAlpha& value) const {
    Rgb c(value.color.r * mMultiplier.r + mAdditive.r, value.color.g * mMultiplier.g + mAdditive.g,
          value.color.b * mMultiplier.b + mAdditive.b, value.color.a);
    f32 alpha = value.alpha * mAlphaMultiplier;
    // Invert works on the scaled and offset value and before the clamp: 0.75 with multiplier 2
    // gives 1.5, then -0.5, then 0 if clamping is on.
    if (mInvert) {
        c.r = 1.f - c.r;
        c.g = 1.f - c.g;
        c.b = 1.f - c.b;
    }
    if (mClamp) {
        c.r = std::clamp(c.r, 0.f, 1.f);
        c.g = std::clamp(c.g, 0.f, 1.f);
        c.b = std::clamp(c.b, 0.f, 1.f);
    }
    alpha = std::clamp(alpha, 0.f, 1.f);
    // This replaces the alpha after its clamp, so without mClamp the result can leave 0 to 1.
    if (mAlphaFromRgb) {
        alpha = (c.r + c.g + c.b) * 0.33333334f;
    }
    return {c, alpha};
}

Optional<PreparedColorOrMap> ColorMathMap::getConstantValue() const {
    ensurePrepared();
    if (mInput.map) {
        return NONE;
    }
    const RgbAlpha c = adjust(mInput.color);
    return PreparedColorOrMap{c, (c.color.r + c.color.g + c.color.b) / 3.f, c.alpha, nullptr};
}

RgbAlpha ColorMathMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return adjust(Detail::evalColor(mInput, context, cache));
}

MonoAlpha ColorMathMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const MonoAlpha m = Detail::evalMono(mInput, context, cache);
    // The mono value is spread to grey so that per-channel multipliers count by their mean: 0.6
    // with (1, 0.5, 0) gives 0.3.
    const RgbAlpha c = adjust({Rgb(m.value, m.value, m.value), m.alpha});
    return {(c.color.r + c.color.g + c.color.b) / 3.f, c.alpha};
}

Dir ColorMathMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    Dir d = Detail::evalBump(mInput, context, cache);
    d *= mBumpMultiplier;
    // Inverting a height reverses its slope, hence the sign change.
    return mInvert ? -d : d;
}

void ColorMathMap::prepareForRendering() const {
    mInput = Detail::prepareColorOrMap(mData.get(mData.input));
    mMultiplier = mData.get(mData.multiplierRgb);
    mBumpMultiplier = mData.get(mData.multiplierBump);
    mAlphaMultiplier = mData.get(mData.multiplierAlpha);
    mAdditive = mData.get(mData.additiveConstant);
    mInvert = mData.get(mData.invert);
    mClamp = mData.get(mData.clamp);
    mAlphaFromRgb = mData.get(mData.alphaFromRgb);
}

} // namespace Tulmar
