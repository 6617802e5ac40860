#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/OpaqueHandle.h"

namespace Tulmar {

/// A node list that either includes (only the listed nodes pass) or excludes (every node but
/// the listed ones passes). The default, an empty exclude list, lets every node pass.
struct ExcludedNodes {
    Stack<OpaqueHandle> nodes;
    bool include = false;

    bool passes(const OpaqueHandle& node) const { return nodes.contains(node) == include; }

    friend bool operator==(const ExcludedNodes& a, const ExcludedNodes& b) = default;
};

} // namespace Tulmar
