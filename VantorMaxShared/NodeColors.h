#pragma once

#include "tulmar/core/Optional.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The colour manager's colour of nodes shown as dependent.
inline constexpr ColorId DEPENDENT_NODE_COLOR = 64;

/// The colour 3ds Max gives a node in a highlighted state: dependent (the colour manager's
/// dependent colour), else selected (the selection colour), else frozen (the freeze colour), each
/// with alpha 1; empty in no such state.
Optional<AColor> nodeStateColor(INode* node);

/// The node's viewport colour: its state colour, else its wire colour.
Color nodeDisplayColor(INode* node);

/// The colour of a light-like node's icon: the selection colour when selected, the freeze colour
/// when frozen or dependent, else yellow when `on` and black when not.
Color nodeIconColor(INode* node, bool on);

} // namespace Tulmar::Vantor
