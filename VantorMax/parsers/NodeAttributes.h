#pragma once

#include "VantorMax/parsers/ParsedNode.h"

#include "tulmar/core/Stack.h"
#include "vantor/scene/Attributes.h"
#include "vantor/scene/IInstance.h"

#include <string_view>

namespace Tulmar::Vantor {

/// One shading-point attribute for `writeInstanceAttributes`: its key text and its value.
struct AttributeItem {
    std::string_view key;
    AttributeValue value;
};

/// Hands the items to the instance in one call, their keys hashed; nothing for an empty list.
void writeInstanceAttributes(IInstance& instance, const Stack<AttributeItem>& items);

/// The attributes that maps read at shading time for the entry's instance: wire colour, source node, G-buffer id,
/// the scatter index and data of an instance, the persistent id and the node's user properties.
void writeNodeAttributes(const ParsedNode& entry, IInstance& instance);

/// The id that stays the same for a node (or one instance of a scatter) over renders: from the names of the node
/// and its source node and the instance's id.
u64 persistentId(const ParsedNode& entry);

} // namespace Tulmar::Vantor
