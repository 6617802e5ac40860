#pragma once

#include "tulmar/core/Stack.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The release year of the running 3ds Max (2014 to 2022), from the high word of
/// `Get3DSMAXVersion`. A version outside the known releases is a broken invariant (stop exception).
i32 maxVersionYear();
/// The release year for a release number (the high word of `Get3DSMAXVersion`, e.g. 17000); a
/// number outside the known releases is a broken invariant (stop exception).
i32 maxVersionYearOfRelease(i32 release);

/// How `selectNodes` changes the selection.
enum class NodeSelection : i32 { REPLACE = 0, ADD = 1, REMOVE = 2 };

/// Selects (`kind` 0 replaces the selection, 1 adds) or deselects (2) the nodes as one undo step
/// labelled "Select" or "Deselect"; a node listed twice counts once, null entries are left out. Any
/// other kind is a broken invariant (stop exception), raised before the undo hold is opened.
void selectNodes(const Stack<INode*>& nodes, i32 kind);
/// `selectNodes` with the one node, replacing the selection.
void selectSingleNode(INode* node);
/// The nodes of the handles (handles of no live node are left out), selected as `selectNodes`
/// does with `kind`.
void selectNodesByHandle(const Stack<ULONG>& handles, i32 kind);

} // namespace Tulmar::Vantor
