#pragma once

// A light's (or map's) include/exclude list of nodes.

#include "maxsdk/Animatable.h"
#include "maxsdk/Persist.h"

#include <cstdint>
#include <vector>

class INode;

// Flags.
inline constexpr ULONG NT_INCLUDE = 0x1;
inline constexpr ULONG NT_AFFECT_ILLUM = 0x2;
inline constexpr ULONG NT_AFFECT_SHADOWCAST = 0x4;

/// The nodes are kept by animatable handle: a node deleted after it was added reads as null.
class ExclList {
public:
    int Count() const { return int(mNodes.size()); }
    /// Null for an index outside the list or a node that no longer exists.
    INode* operator[](int i) const;
    /// Appends the node (a node already in the list stays where it is); its index, -1 for null.
    int AddNode(INode* node);
    /// The node's index; -1 when absent.
    int FindNode(INode* node) const;
    void RemoveNode(int i);
    void RemoveNode(INode* node) { RemoveNode(FindNode(node)); }
    void RemoveAll() { mNodes.clear(); }
    void SetFlag(ULONG flag, BOOL on = TRUE);
    BOOL TestFlag(ULONG flag) const { return (mFlags & flag) != 0; }
    ULONG Flags() const { return mFlags; }
    BOOL GetInclude() const { return TestFlag(NT_INCLUDE); }
    /// Whether the list's nodes are included (only they are lit) or excluded.
    void SetInclude(BOOL on) { SetFlag(NT_INCLUDE, on); }
    /// Saves the flags and the handles of the nodes that still exist.
    IOResult Save(ISave* isave);
    /// Reads what Save wrote. The list stays empty until resolveLoadedNodes, which the owner calls
    /// once the whole scene has loaded (from a post-load callback).
    IOResult Load(ILoad* iload);
    /// Fills the list with the loaded nodes that had the saved handles; those not loaded are left out.
    void resolveLoadedNodes();
    friend bool operator==(const ExclList&, const ExclList&) = default;

private:
    ULONG mFlags = NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST;
    std::vector<AnimHandle> mNodes;
    std::vector<std::uint32_t> mSavedHandles;
};

namespace MaxStandIn {

/// The include/exclude dialog (Interface::DoExclusionListDialog): answers what the user does as the
/// test or host scripted it. With OK the list becomes the scripted nodes (in that order) and include
/// flag; Cancel, or no script, leaves the list alone. The script is used up.
BOOL doExclusionListDialog(ExclList* list, BOOL doShadows = TRUE);
void scriptExclusionDialog(bool ok, const std::vector<INode*>& nodes = {}, bool include = false);
/// How often the dialog was shown.
int exclusionDialogCount();

} // namespace MaxStandIn
