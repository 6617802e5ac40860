#include "VantorMaxShared/maps/RaySwitcherMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>

namespace Tulmar {

namespace {

[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<RaySwitcherMap>();
    DataObjects::addDelayedGroupRegistration<RaySwitcherMap::RaySwitcherMapData>();
    return true;
}();

} // namespace

i32 RaySwitcherMap::wrapKind(const i32 kind) {
    return ((kind % 4) + 4) % 4;
}

i32 RaySwitcherMap::stripeOf(const f32 x) {
    const f32 stripe = std::trunc(4.f * x);
    return std::isfinite(stripe) ? wrapKind(i32(std::fmod(stripe, 4.f))) : 0;
}

i32 RaySwitcherMap::kindAt(const IShadeContext& context) {
    if (context.isSelected(0)) {
        return stripeOf(context.selectionValue(0).x);
    }
    if (context.inMaterialEditor()) {
        return stripeOf(context.uvw(0).x);
    }
    return wrapKind(context.rayKind());
}

void RaySwitcherMap::prepareForRendering() const {
    const StaticArray<ColorOrMap, 4> maps = mData.get(mData.maps);
    for (i32 k = 0; k < 4; ++k) {
        Vantor::prepareColorOrMap(mRecords[k], maps[k]);
    }
}

RgbAlpha RaySwitcherMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mRecords[kindAt(context)], context, cache);
}

MonoAlpha RaySwitcherMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mRecords[kindAt(context)], context, cache);
}

Dir RaySwitcherMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mRecords[kindAt(context)], context, cache);
}

} // namespace Tulmar
