#pragma once

// The names of the scene's nodes, indexed so that a name is checked or made unique without a walk over the scene.

#include "maxsdk/ProbedTable.h"

#include <string>
#include <unordered_map>
#include <vector>

class INode;

namespace MaxStandIn::Detail {

/// Every live node by its name, and per name without its trailing number the lowest number that may still be free.
/// A name counts as used when a node under the scene's root has it; nodes outside the scene (detached, of another
/// tree, the root itself) are listed but do not count.
class NodeNames {
public:
    /// `node` now has `name` (it had `former` before).
    void renamed(INode* node, const std::wstring& former, const std::wstring& name);
    /// `node`, named `name`, is gone.
    void removed(INode* node, const std::wstring& name);
    /// Nodes may have left the scene without a change of name: the free numbers are looked for again.
    void membershipChanged() { mFreeFrom.clear(); }

    /// A node of the scene named `name`; the first in the scene's depth-first order when several are.
    INode* find(const std::wstring& name) const;
    /// `name` when no node of the scene has it, else the name without its trailing number followed by the first
    /// free number of at least three digits.
    std::wstring unique(const std::wstring& name);

private:
    bool used(const std::wstring& name) const;
    /// Calls `visit` for every listed node named `name`.
    template <typename Visit> void forEachNamed(const std::wstring& name, Visit&& visit) const;

    /// A listed node under its name's hash.
    struct Named {
        std::size_t hash = 0;
        INode* node = nullptr;
    };
    struct NamedKeys {
        static bool empty(const Named& named) { return named.node == nullptr; }
        static std::size_t hash(const Named& named) { return named.hash; }
    };
    /// Every listed node once: a node's own entry is found by the node, without comparing names, and other nodes'
    /// names are read only where the hashes agree.
    ProbedTable<Named, NamedKeys> mNodes;
    /// Per base name: every number below it is used by a node of the scene (as far as is known).
    std::unordered_map<std::wstring, int> mFreeFrom;
};

/// True when `node` hangs under the scene's root (the root itself is not part of the scene).
bool inScene(INode* node);

} // namespace MaxStandIn::Detail
