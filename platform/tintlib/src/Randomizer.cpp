/*
 * Derives a number for the shaded point from its material, object or mesh part. Some modes yield a
 * plain id, the others a seeded hash, and pointId returns NONE for modes it has no id for.
 */
#include "tintlib/Randomizer.h"

#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar::Randomizer {

// The order of calls matters: mixing a then b differs from b then a.
u64 mix(u64 hash, const u64 value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xbf58476d1ce4e5b9ull;
    return hash ^ (hash >> 29);
}

Optional<i64> pointId(const Mode mode, const IShadeContext& context) {
    switch (mode) {
    case Mode::MATERIAL_ID:
        return i64(context.materialIndex());
    case Mode::OBJECT_GBUFFER_ID: {
        // Static, so the attribute key is hashed just once.
        static const u64 GBUFFER_KEY = Vantor::hashCoreAttributeKey(Vantor::CoreAttributeKeys::GBUFFER_ID);
        const i32* id = context.attribute<i32>(GBUFFER_KEY);
        return i64(id ? *id : 0);
    }
    case Mode::MATERIAL_GBUFFER_ID:
        return i64(0);
    default:
        return NONE;
    }
}

u64 pointHash(const Mode mode, const u32 seed, const IShadeContext& context) {
    u64 key = mix(0, seed);
    switch (mode) {
    case Mode::HASH_PRIMITIVE:
        // Going through u32 keeps a negative index from being sign-extended to 64 bits.
        return mix(mix(key, context.instanceId()), u64(u32(context.primitiveIndex())));
    case Mode::HASH_COMPONENT_ID:
        return mix(mix(key, context.instanceId()), u64(u32(context.meshComponent())));
    case Mode::HASH_MATERIAL_NAME: {
        const String name = context.materialName();
        // Hashes the name unit by unit, without the instance, so objects sharing a material name
        // get the same key.
        for (const char16_t unit : name.units()) {
            key = mix(key, unit);
        }
        return key;
    }
    default:
        return mix(key, context.instanceId());
    }
}

} // namespace Tulmar::Randomizer
