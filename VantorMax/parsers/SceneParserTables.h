#pragma once

#include "max.h"

#include <set>

namespace Tulmar::Vantor {

inline const Class_ID MULTISCATTER_CLASS_ID(0x22c14099, 0x358a09fe);

/// Adds to `targets` every node the node's transform controller depends on (link, path and attachment constraints
/// and the two look-at style controllers), walking position, rotation and scale and list controllers.
void collectConstraintTargets(INode* node, std::set<INode*>& targets);

/// Whether the node must be converted on the main thread: its base object's class, an enabled modifier of its
/// stack, a light, or a fluid-simulator object in an interactive render.
bool convertsSerially(INode* node, TimeValue t, bool interactive);

} // namespace Tulmar::Vantor
