#pragma once

#include "VantorMax/parsers/ParsedNode.h"

#include "vantor/scene/IInstance.h"

namespace Tulmar::Vantor {

/// The attributes that maps read at shading time for the entry's instance: wire colour, source node, G-buffer id,
/// the scatter index and data of an instance, the persistent id and the node's user properties.
void writeNodeAttributes(const ParsedNode& entry, IInstance& instance);

/// The id that stays the same for a node (or one instance of a scatter) over renders: from the names of the node
/// and its source node and the instance's id.
u64 persistentId(const ParsedNode& entry);

} // namespace Tulmar::Vantor
