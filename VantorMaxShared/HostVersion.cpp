/*
 * Maps the host's release number to its year and changes the scene selection as undoable steps.
 * The single-node and handle variants only build a node list and pass it to selectNodes, which
 * does the filtering and holds the undo logic.
 */
#include "VantorMaxShared/HostVersion.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

i32 maxVersionYear() {
    // The release number sits in the upper 16 bits: 0x42680000 gives 0x4268, which is 17000 and
    // thus 2015.
    return maxVersionYearOfRelease(i32(Get3DSMAXVersion() >> 16));
}

i32 maxVersionYearOfRelease(const i32 release) {
    struct Release {
        i32 number;
        i32 year;
    };
    // Service packs and previews carry numbers of their own (15900, 16900, ...).
    static constexpr Release releases[] = {
        {15900, 2014}, {15901, 2014}, {16000, 2014}, {16900, 2015}, {17000, 2015}, {18000, 2016}, {18900, 2017},
        {19000, 2017}, {19900, 2018}, {20000, 2018}, {20900, 2019}, {20901, 2019}, {21000, 2019}, {21900, 2020},
        {22000, 2020}, {22900, 2021}, {23000, 2021}, {23900, 2022}, {24000, 2022},
    };
    // Only exact numbers match, with no rounding to a neighbouring release, so 17001 falls through
    // to the stop.
    for (const Release& r : releases) {
        if (r.number == release) {
            return r.year;
        }
    }
    Detail::throwStopException("SharedMaxUtils", 367);
}

void selectNodes(const Stack<INode*>& nodes, const i32 kind) {
    if (kind < 0 || kind > 2) {
        // Checked before the hold opens, so that a refused call leaves no open undo entry behind.
        Detail::throwStopException("SharedMaxUtils", 930);
    }
    INodeTab table;
    Stack<INode*> distinct;
    for (INode* node : nodes) {
        if (node && !distinct.contains(node)) {
            distinct.push(node);
            table.Append(1, &node);
        }
    }
    Interface* ip = GetCOREInterface();
    theHold.Begin();
    switch (NodeSelection(kind)) {
    case NodeSelection::REPLACE:
        // FALSE holds back the redraw, leaving one redraw after the new selection. The clearing
        // happens even when the table is empty, so a replace with no usable nodes deselects
        // everything.
        ip->ClearNodeSelection(FALSE);
        ip->SelectNodeTab(table, TRUE, TRUE);
        break;
    case NodeSelection::ADD:
        ip->SelectNodeTab(table, TRUE, TRUE);
        break;
    case NodeSelection::REMOVE:
        ip->SelectNodeTab(table, FALSE, TRUE);
        break;
    }
    theHold.Accept(kind == i32(NodeSelection::REMOVE) ? L"Deselect" : L"Select");
}

void selectSingleNode(INode* node) {
    // A null node is filtered out by selectNodes, so passing null clears the selection.
    selectNodes(Stack<INode*>{node}, i32(NodeSelection::REPLACE));
}

void selectNodesByHandle(const Stack<ULONG>& handles, const i32 kind) {
    Stack<INode*> nodes;
    for (const ULONG handle : handles) {
        // A handle without a live node yields null here, which selectNodes drops.
        nodes.push(GetCOREInterface()->GetINodeByHandle(handle));
    }
    selectNodes(nodes, kind);
}

} // namespace Tulmar::Vantor
