#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Whether the node's transform controller is of the class that extends the node's interface: such nodes need
/// one more refresh before their transform is read.
bool hasExtensionInterface(INode* node);

} // namespace Tulmar::Vantor
