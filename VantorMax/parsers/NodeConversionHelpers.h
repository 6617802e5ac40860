#pragma once

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/AnimatedType.h"
#include "tulmar/math/OpaqueHandle.h"

#include <unordered_set>

namespace Tulmar::Vantor {

/// A sorted array of (handle, value) pairs, searched by halving.
struct HandleSet {
    struct Entry {
        u64 handle = 0;
        u64 value = 0;
    };
    /// Sorted by handle.
    Stack<Entry> entries;

    bool contains(u64 handle) const;
};

/// Every transform sample of `samples` (or its one static transform) times `tm`: as many samples as it has, at
/// least one.
Stack<AffineTm> appendInstanceTransforms(const AnimatedType<AffineTm>& samples, const AffineTm& tm);

/// The transform a fraction `f` of the way from `a` to `b`, element by element.
AffineTm interpolate(const AffineTm& a, const AffineTm& b, f32 f);

/// Runs `script` quietly; the nodes of the node array it answers, or none for any other answer or a failed
/// script.
Optional<std::unordered_set<OpaqueHandle>> runNodeQueryScript(const String& script);

/// Reports a problem of converting `node`: `text`, then "\nOffending scene node: " and its name, with a button
/// that selects it.
void reportNodeProblem(INode* node, i32 id, const String& text);

/// `node` in a shared pointer that calls `release` with the node and `value` when its last reference goes; empty
/// for a null node.
SharedPtr<INode> makeSharedNodeHandle(INode* node, i32 value, Function<void(INode*, i32)> release);

} // namespace Tulmar::Vantor
