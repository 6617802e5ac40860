#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <utility>

namespace Tulmar {
class IShadeContext;
}

namespace Tulmar::Randomizer {

/// What a randomising map draws its per-point random value from.
enum class Mode : i32 {
    HASH_PRIMITIVE = 0,
    HASH_MATERIAL_NAME = 1,
    HASH_INSTANCE = 2,
    MATERIAL_ID = 3,
    MATERIAL_GBUFFER_ID = 4,
    OBJECT_GBUFFER_ID = 5,
    HASH_COMPONENT_ID = 6,
};

/// The names under which the modes are registered as an extended enum, in value order.
inline const Stack<std::pair<String, Mode>>& modeNames() {
    static const Stack<std::pair<String, Mode>> NAMES = {
        {u"HashPrimitive", Mode::HASH_PRIMITIVE},
        {u"HashMaterialName", Mode::HASH_MATERIAL_NAME},
        {u"HashInstance", Mode::HASH_INSTANCE},
        {u"MaterialId", Mode::MATERIAL_ID},
        {u"MaterialGBufferId", Mode::MATERIAL_GBUFFER_ID},
        {u"ObjectGBufferId", Mode::OBJECT_GBUFFER_ID},
        {u"HashComponentId", Mode::HASH_COMPONENT_ID},
    };
    return NAMES;
}

/// One step of the 64-bit hash the randomising maps build their keys with.
u64 mix(u64 hash, u64 value);

/// The id the id modes draw from at the point: the material id, the object G-buffer id (0 when the instance has
/// none), or 0 for the material G-buffer id; none for the hashing modes.
Optional<i64> pointId(Mode mode, const IShadeContext& context);

/// The key of a hashing mode at the point: the seed mixed with the instance (and its primitive or mesh component),
/// or with the material name. Only meaningful where pointId answers none.
u64 pointHash(Mode mode, u32 seed, const IShadeContext& context);

/// A number in [0, 1) made from the key's top 24 bits.
inline f32 unitFraction(const u64 key) {
    return f32(key >> 40) / f32(1ull << 24);
}

} // namespace Tulmar::Randomizer
