/*
 * Decodes a normal-map image and delivers it either as a colour or as a perturbation of the
 * shading normal. Preparation copies the settings into mutable members, and the colour and bump
 * evaluations both pass through decode, so they agree on gamma, flips and swap. The mono
 * evaluation skips decode. Preparation has to come before evaluation.
 */
#include "VantorMaxShared/maps/NormalMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/FastMath.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>
#include <utility>

namespace Tulmar {

namespace {

// The initialiser runs when the module's static objects are built, which registers the class
// without an explicit call; the variable exists just to trigger it.
[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<NormalMap>();
    DataObjects::addDelayedGroupRegistration<NormalMap::NormalMapData>();
    return true;
}();

bool isFinite(const Dir& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void NormalMap::prepareForRendering() const {
    Vantor::prepareColorOrMap(mInput, mData.get(mData.normalMap));
    mMultiplier = mData.get(mData.normalMultiplier);
    mMapChannel = mData.get(mData.mapChannel);
    mFlipR = mData.get(mData.flipR);
    mFlipG = mData.get(mData.flipG);
    mSwapRg = mData.get(mData.swapRg);
    // NaN counts as no correction. It would pass the "not 1" test in decode and turn all channels
    // into NaN.
    mGamma = std::isnan(mData.get(mData.gammaCorrection)) ? 1.f : mData.get(mData.gammaCorrection);
    mAdditionalMultiplier = mData.get(mData.additionalBumpMultiplier);
    mFinalMultiplier = mData.get(mData.finalMultiplier);
    if (mAdditionalMultiplier == 0.f) {
        mAdditionalBump = PreparedColorOrMap{};
    } else {
        Vantor::prepareColorOrMap(mAdditionalBump, mData.get(mData.additionalBumpMap));
    }
}

Rgb NormalMap::decode(const IShadeContext& context, MapCache* cache) const {
    Rgb c = Detail::evalColor(mInput, context, cache).color;
    if (mGamma != 1.f) {
        c = powApprox(c, mGamma);
    }
    // The flips act on the input's channels before the swap: red 0.2 and green 0.6 with flipR and
    // swapRg give red 0.6 and green 0.8.
    if (mFlipR) {
        c.r = 1.f - c.r;
    }
    if (mFlipG) {
        c.g = 1.f - c.g;
    }
    if (mSwapRg) {
        std::swap(c.r, c.g);
    }
    return c;
}

RgbAlpha NormalMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const Rgb c = decode(context, cache);
    const f32 m = mMultiplier;
    // Red and green are scaled about 0.5 and blue about 1, so multiplier 0 gives the flat normal
    // (0.5, 0.5, 1). Red 0.75 at multiplier 2 becomes 1.
    return {Rgb(((2.f * c.r - 1.f) * m + 1.f) * 0.5f, ((2.f * c.g - 1.f) * m + 1.f) * 0.5f, (c.b - 1.f) * m + 1.f,
                1.f),
            1.f};
}

MonoAlpha NormalMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mInput, context, cache);
}

Dir NormalMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const Dir n = context.normal(i32(IShadeContext::NormalKind::SHADING));
    const Dir additional = Detail::evalBump(mAdditionalBump, context, cache);
    const Dir d = normalize(n + additional * mAdditionalMultiplier) - n;

    const Rgb c = decode(context, cache);
    const Dir encoded(2.f * c.r - 1.f, 2.f * c.g - 1.f, 2.f * c.b - 1.f);
    // A zero vector has no direction: it divides into NaN and adds nothing.
    const Dir t = encoded / length(encoded);
    Dir p;
    if (isFinite(t)) {
        const StaticArray<Dir, 3> frame = context.tangentFrame(mMapChannel);
        const Dir tangent = normalize(frame[0]);
        const Dir bitangent = normalize(frame[1]);
        // Green above 0.5 leans against the bitangent. The multiplier scales the offset from the
        // normal after normalising, whereas evalColorImpl scales the encoded components.
        p = (normalize(tangent * t.x - bitangent * t.y + n * t.z) - n) * mMultiplier;
    }
    return (p + d) * mFinalMultiplier;
}

} // namespace Tulmar
