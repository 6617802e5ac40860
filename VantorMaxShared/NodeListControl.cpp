/*
 * Connects a rollout's list box and its pick, remove and edit buttons to a node table in a
 * parameter block. bind sets up the parts and a command map, and handleCommand routes button
 * messages through it. Edits go to the block, with co-parameter tables changed at the same indices
 * so that one index describes one entry everywhere. Each removal or dialog edit runs inside an
 * undo scope over those tables.
 */
#include "VantorMaxShared/NodeListControl.h"

#include "VantorMaxShared/TabRestorer.h"

#include <algorithm>
#include <functional>

namespace Tulmar::Vantor {

namespace {

INode* nodeAt(IParamBlock2* pb, const ParamID nodeParam, const TimeValue t, const int index) {
    INode* node = nullptr;
    Interval valid = FOREVER;
    pb->GetValue(nodeParam, t, node, valid, index);
    return node;
}

} // namespace

// The custom button obtained here is held until the destructor releases it.
NodeListRemovePart::NodeListRemovePart(HWND dialog, const int removeButtonId, WinApi::ListBoxWrapper list,
                                       IParamBlock2* pb, const ParamID nodeParam, Stack<ParamID> coParams)
    : mButton(GetICustButton(GetDlgItem(dialog, removeButtonId)))
    , mList(list)
    , mPb(pb)
    , mNodeParam(nodeParam)
    , mCoParams(std::move(coParams)) {}

NodeListRemovePart::~NodeListRemovePart() {
    if (mButton) {
        ReleaseICustButton(mButton);
    }
}

void NodeListRemovePart::removeSelected() {
    Stack<i32> indices = mList.selectedIndices();
    if (indices.empty()) {
        return;
    }
    const Stack<ParamID> tables = nodeListTables(mCoParams, mNodeParam);
    // Every index is checked against every table before the first delete, so an exception cannot
    // leave the tables with different lengths.
    for (const ParamID table : tables) {
        for (const i32 index : indices) {
            if (index < 0 || index >= mPb->Count(table)) {
                throw MaxSDK::Util::TabOutOfRangeException();
            }
        }
    }
    mList.unselectAll();
    // Highest index first: with 1 and 3 selected, deleting 1 first would move entry 3 to index 2.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    TabEditUndoScope scope(String(u"Remove from list"), mPb, tables);
    for (const i32 index : indices) {
        for (const ParamID table : tables) {
            mPb->Delete(table, index, 1);
        }
    }
    scope.resume();
    scope.commit();
    scope.close();
    mPb->GetDesc()->InvalidateUI();
}

void NodeListControl::bind(HWND dialog, const int listBoxId, const int pickButtonId, const int removeButtonId,
                           const int editButtonId, IParamBlock2* pb, const ParamID nodeParam, Stack<ParamID> coParams) {
    mPb = pb;
    mNodeParam = nodeParam;
    mCoParams = std::move(coParams);
    mList = WinApi::ListBoxWrapper::fromChild(dialog, listBoxId);
    mList.unselectAll();
    mPickButton.attach(pb, dialog, pickButtonId, nodeParam, false, mCoParams);
    // Binding again replaces the earlier remove part, whose destructor releases its button. From
    // here on mCoParams is used, as the argument has been moved from.
    mRemovePart = std::make_unique<NodeListRemovePart>(dialog, removeButtonId, mList, pb, nodeParam, mCoParams);
    mCommands.clear();
    // The handlers capture this, which stays valid because the control cannot be copied and owns
    // the map.
    mCommands[pickButtonId] = [this](const WPARAM wParam) { mPickButton.onButton(HIWORD(wParam) == BN_RIGHTCLICK); };
    mCommands[removeButtonId] = [this](WPARAM) { removeSelected(); };
    mCommands[editButtonId] = [this](WPARAM) { changeListContent(mPb, mNodeParam, 0, mCoParams); };
}

bool NodeListControl::handleCommand(const WPARAM wParam) {
    // Uses find so that a foreign control id adds no empty entry.
    const auto found = mCommands.find(LOWORD(wParam));
    if (found == mCommands.end() || !found->second) {
        return false;
    }
    found->second(wParam);
    return true;
}

void NodeListControl::removeSelected() {
    if (mRemovePart) {
        mRemovePart->removeSelected();
    }
}

void NodeListControl::changeListContent(IParamBlock2* pb, const ParamID nodeParam, const ParamID includeParam,
                                        const Stack<ParamID>& coParams) {
    const TimeValue t = GetCOREInterface()->GetTime();
    ExclList list;
    list.SetFlag(NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST);
    if (includeParam != 0 && pb->GetInt(includeParam, t) != 0) {
        list.SetFlag(NT_INCLUDE);
    }
    for (int i = 0; i < pb->Count(nodeParam); ++i) {
        if (INode* node = nodeAt(pb, nodeParam, t, i)) {
            list.AddNode(node);
        }
    }
    if (!GetCOREInterface()->DoExclusionListDialog(&list)) {
        return;
    }

    const Stack<ParamID> tables = nodeListTables(coParams, nodeParam);
    TabEditUndoScope scope(String(u"Change list content"), pb, tables);
    Stack<INode*> kept;
    // The index advances only past kept entries, since a delete moves the next one into place.
    // With A, empty, B in the table and B, C in the dialog's list, A and the empty entry go, B
    // stays with its co-parameter values, and C is appended below.
    for (int i = 0; i < pb->Count(nodeParam);) {
        INode* node = nodeAt(pb, nodeParam, t, i);
        if (!node || list.FindNode(node) < 0) {
            for (const ParamID table : tables) {
                pb->Delete(table, i, 1);
            }
        } else {
            kept.push(node);
            ++i;
        }
    }
    for (int i = 0; i < list.Count(); ++i) {
        INode* node = list[i];
        if (node && !kept.contains(node)) {
            pb->Append(nodeParam, 1, &node);
            // Each new node brings one default entry per co-parameter, keeping the tables equally
            // long.
            for (const ParamID coParam : coParams) {
                appendCoParamDefault(pb, coParam);
            }
        }
    }
    scope.resume();
    scope.commit();
    scope.close();
    if (includeParam != 0) {
        pb->SetValue(includeParam, t, int(list.GetInclude() != FALSE));
    }
    pb->GetDesc()->InvalidateUI();
}

Optional<i32> NodeListControl::selectedIndex() const {
    const int count = mPb ? mPb->Count(mNodeParam) : 0;
    // A row number is a usable table index only while the box and all tables have the same length;
    // with 3 rows but 2 entries the result is empty.
    if (count == 0 || count != mList.count()) {
        return NONE;
    }
    for (const ParamID coParam : mCoParams) {
        if (mPb->Count(coParam) != count) {
            return NONE;
        }
    }
    const Stack<i32> selected = mList.selectedIndices();
    if (selected.size() != 1) {
        return NONE;
    }
    return selected[0];
}

String formatNodeListSummary(IParamBlock2* pb, const ParamID nodeParam, const ParamID includeParam,
                             const String& singular, const String& plural) {
    int count = 0;
    for (int i = 0; i < pb->Count(nodeParam); ++i) {
        if (nodeAt(pb, nodeParam, 0, i)) {
            ++count;
        }
    }
    // With the words "object" and "objects", three entries of which one is empty and a flag of 0
    // give "2 objects excluded...". A count of 0 takes the plural.
    const bool include = includeParam == 0 || pb->GetInt(includeParam, 0) != 0;
    return String::fromInt(count) + u" " + (count == 1 ? singular : plural) + u" " +
           (include ? u"included..." : u"excluded...");
}

} // namespace Tulmar::Vantor
