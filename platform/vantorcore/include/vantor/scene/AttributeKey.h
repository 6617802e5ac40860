#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

#include <string_view>

namespace Tulmar::Vantor {

/// The render core's own reading of a shading-point attribute key (it finds attributes by the plug-in's hash, so the
/// two must agree): an FNV-1a variant over the key's bytes that mixes each byte into
/// both halves of the state and runs an xor-shift after every byte, so short keys that differ in one letter still
/// spread over the whole word.
u64 hashCoreAttributeKey(std::string_view bytes);

/// The key as the writers and readers of attributes build it: the text in ASCII with '_' in place of every unit
/// above 127 (a user-property name with an accent is then found under the same hash by both sides).
u64 hashCoreAttributeKey(const String& key);

/// The attribute keys written by the scene export and read by maps.
namespace CoreAttributeKeys {
inline constexpr std::string_view SOURCE_NODE = "max.sourceNode";
inline constexpr std::string_view PFLOW_INSTANCE = "max.pflow.inst";
inline constexpr std::string_view PFLOW_PRIMITIVE = "max.pflow.prim";
inline constexpr std::string_view SCATTER_DATA = "max.scatter.data";
inline constexpr std::string_view SCATTER_ID = "max.scatter.id";
inline constexpr std::string_view PERSISTENT_ID = "shadLib.persistentId";
inline constexpr std::string_view GBUFFER_ID = "shadLib.gBufferId";
inline constexpr std::string_view WIRE_COLOR = "shadLib.wireCol";
inline constexpr std::string_view MATERIAL_STATE = "max.internal.mtlState";
/// Followed by the lower-case name of a node's user property.
inline constexpr std::string_view USER_PROPERTY_PREFIX = "shadLib.instUser.";
} // namespace CoreAttributeKeys

/// The key of a node user property: the prefix and the lower-cased name, hashed as above.
u64 coreUserPropertyKey(const String& name);

} // namespace Tulmar::Vantor
