#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

#include <string_view>

namespace Tulmar::Vantor {

/// The hash continued over `bytes` from the state `state` that hashing a key's first part left (see
/// `hashAttributeKey`): the hash of a key whose constant start was hashed once beforehand. Inline, since maps hash a
/// key at every shading point.
constexpr u64 continueAttributeKeyHash(const u64 state, const std::string_view bytes) {
    u64 h = state;
    for (const char byte : bytes) {
        const u64 c = u64(static_cast<unsigned char>(byte));
        h ^= (c << 32) | c;
        h *= 0x100000001b3ull;
        h ^= h >> 12;
        h ^= h << 25;
        h ^= h >> 27;
    }
    return h;
}

/// The 64-bit key under which the render core stores and finds a shading-point attribute: an FNV-1a variant that
/// mixes each byte into both halves of the state and runs three xor-shifts after every byte (not once at the end).
/// The writers of the scene export and the readers in the maps only agree on the key texts and this hash. Constant
/// keys are hashed at compile time where the result is a constant.
constexpr u64 hashAttributeKey(const std::string_view bytes) {
    return continueAttributeKeyHash(0xcbf29ce484222325ull, bytes);
}

/// A key text as writers and readers build it: its ASCII form, with "_" in place of every character outside ASCII,
/// so that a user-property name with an accent is found under the same hash on both sides.
u64 hashAttributeKey(const String& key);

/// The attribute keys that the scene export writes and the shade contexts and maps read.
namespace AttributeKeys {
inline constexpr std::string_view PFLOW_INSTANCE = "max.pflow.inst";
inline constexpr std::string_view PFLOW_PRIMITIVE = "max.pflow.prim";
inline constexpr std::string_view SCATTER_DATA = "max.scatter.data";
inline constexpr std::string_view SCATTER_ID = "max.scatter.id";
inline constexpr std::string_view SOURCE_NODE = "max.sourceNode";
inline constexpr std::string_view PERSISTENT_ID = "shadLib.persistentId";
inline constexpr std::string_view GBUFFER_ID = "shadLib.gBufferId";
inline constexpr std::string_view WIRE_COLOR = "shadLib.wireCol";
/// The material states of an exported mesh, compared by interactive updates.
inline constexpr std::string_view MATERIAL_STATE = "max.internal.mtlState";
/// Followed by the (lower-case) name of a node's user property.
inline constexpr std::string_view USER_PROPERTY_PREFIX = "shadLib.instUser.";
} // namespace AttributeKeys

/// The key of the node user property `name`: the prefix and the lower-cased name, hashed as a key text.
u64 userPropertyKey(const String& name);

} // namespace Tulmar::Vantor
