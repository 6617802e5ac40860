/*
 * Returns one colour and alpha everywhere, computed once in prepareForRendering, and offers them
 * as a constant so that callers can do without evaluating the map.
 */
#include "tintlib/ConstantColorMap.h"

#include "tulmar/data/GroupRegistration.h"

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::addDelayedGroupRegistration<ConstantColorMap::ConstantColorMapData>();
    Entity::registerClass<ConstantColorMap>();
    return true;
}();

} // namespace

void ConstantColorMap::prepareForRendering() const {
    const Rgb color = mData.get(mData.color);
    const f32 alpha = mData.get(mData.alpha);
    mColor = {Rgb(color.r, color.g, color.b, alpha), alpha};
    // Mono is the plain mean of the channels, not a luminance: (0.3, 0.6, 0.9) gives 0.6.
    mMono = {color.r * 0.33333334f + color.g * 0.33333334f + color.b * 0.33333334f, alpha};
}

Optional<PreparedColorOrMap> ConstantColorMap::getConstantValue() const {
    // This can be called before rendering is prepared, so the cached values are filled before they
    // are read.
    ensurePrepared();
    return PreparedColorOrMap{mColor, mMono.value, mMono.alpha, nullptr};
}

RgbAlpha ConstantColorMap::evalColorImpl(const IShadeContext&, MapCache*) const {
    return mColor;
}

MonoAlpha ConstantColorMap::evalMonoImpl(const IShadeContext&, MapCache*) const {
    return mMono;
}

Dir ConstantColorMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
