#include "tintlib/BumpConverterMap.h"

#include "tintlib/PreparedInputs.h"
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
    mInput = input ? Optional<PreparedColorOrMap>(Detail::prepareColorOrMap(*input)) : NONE;
    mMultiplier = mData.get(mData.multiplier);
}

RgbAlpha BumpConverterMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return mInput ? Detail::evalColor(*mInput, context, cache) : RgbAlpha{Rgb(), 0.f};
}

MonoAlpha BumpConverterMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return mInput ? Detail::evalMono(*mInput, context, cache) : MonoAlpha{0.f, 0.f};
}

Dir BumpConverterMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return mInput ? Detail::evalBump(*mInput, context, cache) * mMultiplier : Dir();
}

} // namespace Tulmar
