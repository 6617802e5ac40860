#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The colour of an object's lines in the legacy viewports: the selection colour for a selected node, else the freeze
/// colour for a frozen one, else the node's wire colour.
Color legacyDisplayColor(INode* node);

} // namespace Tulmar::Vantor
