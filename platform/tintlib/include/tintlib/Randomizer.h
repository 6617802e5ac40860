#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <utility>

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

} // namespace Tulmar::Randomizer
