#pragma once

// Nodes get new handles when a scene is loaded; what saved a node's handle finds the node through
// the handle it had in the file, once the whole scene has loaded.

#include "maxsdk/Persist.h"

class INode;

namespace MaxStandIn::Detail {

/// Notes that `node`, being loaded through `iload`, had `savedHandle` in the file. The notes are
/// dropped once the load's post-load callbacks have run (or been discarded).
void noteLoadedNode(ILoad* iload, ULONG savedHandle, INode* node);
/// The node loaded with `savedHandle` in the load under way; null when none, or deleted since.
INode* loadedNode(ULONG savedHandle);

} // namespace MaxStandIn::Detail
