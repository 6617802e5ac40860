#include "tintlib/MultiMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(MultiMap::MultiMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<Randomizer::Mode>(Randomizer::modeNames());
            return DataObjects::registerNativeGroup<MultiMap::MultiMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<MultiMap>();
    return true;
}();

u64 mix(u64 h, const u64 value) {
    h ^= value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}

} // namespace

void MultiMap::prepareForRendering() const {
    mSlots.clear();
    mCumulative.clear();
    f32 sum = 0.f;
    for (const MapSlot& slot : mData.get(mData.slots)) {
        mSlots.push(Detail::prepareColorOrMap(slot.map));
        sum += std::max(0.f, slot.frequency);
        mCumulative.push(sum);
    }
    mMode = mData.get(mData.mode);
    mSeed = u32(mData.get(mData.seed));
}

i32 MultiMap::slotIndex(const IShadeContext& context) const {
    const i32 count = mSlots.size();
    if (count == 0) {
        return -1;
    }
    using M = Randomizer::Mode;
    const auto byId = [count](const i64 id) { return id < 0 ? 0 : i32(id % count); };
    u64 key = mix(0, mSeed);
    switch (mMode) {
    case M::MATERIAL_ID:
        return byId(context.materialIndex());
    case M::OBJECT_GBUFFER_ID: {
        static const u64 GBUFFER_KEY = Vantor::hashCoreAttributeKey(Vantor::CoreAttributeKeys::GBUFFER_ID);
        const i32* id = context.attribute<i32>(GBUFFER_KEY);
        return byId(id ? *id : 0);
    }
    case M::MATERIAL_GBUFFER_ID:
        return 0;
    case M::HASH_PRIMITIVE:
        key = mix(mix(key, context.instanceId()), u64(u32(context.primitiveIndex())));
        break;
    case M::HASH_COMPONENT_ID:
        key = mix(mix(key, context.instanceId()), u64(u32(context.meshComponent())));
        break;
    case M::HASH_INSTANCE:
        key = mix(key, context.instanceId());
        break;
    case M::HASH_MATERIAL_NAME: {
        const String name = context.materialName();
        for (const char16_t unit : name.units()) {
            key = mix(key, unit);
        }
        break;
    }
    }
    const f32 total = mCumulative[count - 1];
    if (total <= 0.f) {
        return -1;
    }
    const f32 pick = f32(key >> 40) / f32(1ull << 24) * total;
    for (i32 i = 0; i < count; ++i) {
        if (pick < mCumulative[i]) {
            return i;
        }
    }
    return count - 1;
}

RgbAlpha MultiMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const i32 index = slotIndex(context);
    return index < 0 ? RgbAlpha{Rgb(0.f, 0.f, 0.f, 1.f), 1.f} : Detail::evalColor(mSlots[index], context, cache);
}

MonoAlpha MultiMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const i32 index = slotIndex(context);
    return index < 0 ? MonoAlpha{0.f, 1.f} : Detail::evalMono(mSlots[index], context, cache);
}

Dir MultiMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const i32 index = slotIndex(context);
    return index < 0 ? Dir() : Detail::evalBump(mSlots[index], context, cache);
}

} // namespace Tulmar
