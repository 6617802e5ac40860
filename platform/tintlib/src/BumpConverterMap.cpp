/*
 * Turns a height input into a bump direction by central differences in UV space, and passes the
 * input through for colour and mono. The evaluators work from the values that prepareForRendering
 * caches.
 */
#include "tintlib/BumpConverterMap.h"

#include "tintlib/PreparedInputs.h"
#include "tintlib/UvTransformedContext.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::addDelayedGroupRegistration<BumpConverterMap::BumpConverterMapData>();
    Entity::registerClass<BumpConverterMap>();
    return true;
}();

} // namespace

void BumpConverterMap::prepareForRendering() const {
    const Optional<ColorOrMap> input = mData.get(mData.map);
    // An unset input stays NONE, which the evaluators answer with zero alpha or a default Dir.
    mInput = input ? Optional<PreparedColorOrMap>(Detail::prepareColorOrMap(*input)) : NONE;
    mMultiplier = mData.get(mData.multiplier);
    mStep = 0.01f * mData.get(mData.blurring);
    mChannel = mData.get(mData.mapChannel);
}

RgbAlpha BumpConverterMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return mInput ? Detail::evalColor(*mInput, context, cache) : RgbAlpha{Rgb(), 0.f};
}

MonoAlpha BumpConverterMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return mInput ? Detail::evalMono(*mInput, context, cache) : MonoAlpha{0.f, 0.f};
}

Dir BumpConverterMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    // An input without a map has no slope, and a zero step would divide by zero; the negated
    // comparison also catches a NaN step.
    if (!mInput || !mInput->map || !(mStep > 0.f)) {
        return Dir();
    }
    const auto height = [&](const f32 du, const f32 dv) {
        const Detail::UvTransformedContext moved(context, mChannel, Detail::UvTransform::shift(du, dv));
        return Detail::evalMono(*mInput, moved, cache).value;
    };
    // With blurring 1 the step is 0.01, so heights 0.52 and 0.50 give a slope of 0.02 / 0.02 = 1.
    const f32 slopeU = (height(mStep, 0.f) - height(-mStep, 0.f)) / (2.f * mStep);
    const f32 slopeV = (height(0.f, mStep) - height(0.f, -mStep)) / (2.f * mStep);
    const StaticArray<Dir, 3> tangents = context.tangentFrame(mChannel);
    return (tangents[0] * slopeU + tangents[1] * slopeV) * mMultiplier;
}

} // namespace Tulmar
