/*
 * Small helpers for converting nodes: handle lookup, transform arithmetic, node queries by
 * MaxScript, shared node handles and warnings that name the offending node.
 */
#include "VantorMax/parsers/NodeConversionHelpers.h"

#include "VantorMax/core/LogFunctions.h"

#include "maxsdk/MaxScript.h"

#include <algorithm>

namespace Tulmar::Vantor {

bool HandleSet::contains(const u64 handle) const {
    // Finds the first entry not below `handle`, so the entries must be sorted by handle; in an
    // unsorted array a present handle can be missed.
    const auto found = std::lower_bound(entries.begin(), entries.end(), handle,
                                        [](const Entry& entry, const u64 value) { return entry.handle < value; });
    return found != entries.end() && found->handle == handle;
}

Stack<AffineTm> appendInstanceTransforms(const AnimatedType<AffineTm>& samples, const AffineTm& tm) {
    Stack<AffineTm> result;
    // A static transform may report no samples, yet index 0 is still read and one result returned.
    const i32 count = std::max(1, samples.sampleCount());
    result.reserve(count);
    for (i32 i = 0; i < count; ++i) {
        result.push(samples[i] * tm);
    }
    return result;
}

Optional<std::unordered_set<OpaqueHandle>> runNodeQueryScript(const String& script) {
    FPValue result;
    // An empty node array is a valid answer and gives an empty set, not NONE. Repeated nodes
    // collapse into one entry.
    if (!ExecuteMAXScriptScript(script.toWide().c_str(), TRUE, &result) || result.type != TYPE_INODE_TAB_BV ||
        result.n_tab == nullptr) {
        return NONE;
    }
    std::unordered_set<OpaqueHandle> nodes;
    const Tab<INode*>& array = *result.n_tab;
    for (i32 i = 0; i < array.Count(); ++i) {
        nodes.insert(OpaqueHandle::of(array[i]));
    }
    return nodes;
}

SharedPtr<INode> makeSharedNodeHandle(INode* node, const i32 value, Function<void(INode*, i32)> release) {
    // The deleter replaces deletion: the node is handed to `release`, and is not freed here.
    return SharedPtr<INode>(node, [value, release](INode* held) { release(held, value); });
}

// With f = 0.25, elements 2 and 6 give 3. Rotations are not kept rigid: halfway through a half
// turn, two axes shrink to zero. `f` is not clamped.
AffineTm interpolate(const AffineTm& a, const AffineTm& b, const f32 f) {
    AffineTm result;
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 4; ++c) {
            result(r, c) = a(r, c) * (1.f - f) + b(r, c) * f;
        }
    }
    return result;
}

void reportNodeProblem(INode* node, const i32 id, const String& text) {
    logObjectWarning(node, id, text + u"\nOffending scene node: " + String(node->GetName()), u"Select node");
}

} // namespace Tulmar::Vantor
