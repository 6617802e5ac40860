/*
 * Keeps a parameter block's node table, and the co-parameter tables beside it, filled from
 * viewport picks, the scene selection or a context menu. A press of the button either adds the
 * selection or hands the host the pick mode; the host then calls the mode's HitTest and Pick,
 * which end in the same addNode as the selection does. The edits run inside an undo scope over all
 * the edited tables, so they change and are undone together. The button's check state doubles as
 * the record of whether picking is on, and attach has to run before the tables are used.
 */
#include "VantorMaxShared/PickModeButton.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TabRestorer.h"
#include "VantorMaxShared/UiCallbackGuard.h"

#include "tulmar/core/Exception.h"
#include "tulmar/win/PopupMenu.h"

namespace Tulmar::Vantor {

namespace {

/// The host's command mode id while a modal creation or edit holds the viewports.
constexpr int BLOCKING_COMMAND_MODE = 400;

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

void showDependencyLoopWarning(INode* node) {
    const std::wstring text = std::wstring(L"Cannot add object '") + node->GetName() +
                              L"' - it would create a dependency loop.\n\nThis is caused by a 3ds Max limitation - "
                              L"for example when trying to pick an object for a Texmap include/exclude list whose "
                              L"material uses the same Texmap.";
    MessageBoxW(GetCOREInterface()->GetMAXHWnd(), text.c_str(), L"Vantor warning", MB_OK | MB_ICONWARNING);
}

} // namespace

// The type picks the member of the default that is read: a float table takes def.f, an integer
// table def.i. A float table of 3 entries with default 1.0 ends up with 4, the last being 1.0.
void appendCoParamDefault(IParamBlock2* pb, const ParamID coParam) {
    const ParamDef& def = pb->GetParamDef(coParam);
    switch (int(pb->GetParameterType(coParam))) {
    case TYPE_FLOAT_TAB: {
        const float value = def.def.f;
        pb->Append(coParam, 1, &value);
        break;
    }
    case TYPE_INT_TAB: {
        const int value = def.def.i;
        pb->Append(coParam, 1, &value);
        break;
    }
    default:
        throw StopException(u"SharedMaxUiUtils", 59);
    }
}

BOOL PickModeButton::SelectPickMode::HitTest(IObjParam*, HWND hWnd, ViewExp* vpt, const IPoint2 m, int) {
    BOOL hit = FALSE;
    runGuarded(u"Tulmar::Vantor::PickModeButton::SelectPickMode::HitTest", [&] {
        // Passing this as the callback makes the host ask Filter, so a node that is already listed
        // or refused by the validator does not count as hit. The logged hit is what Pick reads
        // back through GetClosestHit.
        if (INode* node = GetCOREInterface()->PickNode(hWnd, m, this)) {
            vpt->LogHit(node, nullptr, 0, 0);
            hit = TRUE;
        }
    });
    return hit;
}

BOOL PickModeButton::SelectPickMode::Pick(IObjParam*, ViewExp* vpt) {
    runGuarded(u"Tulmar::Vantor::PickModeButton::SelectPickMode::Pick", [&] {
        INode* node = vpt->GetClosestHit();
        if (!node) {
            return;
        }
        // A closed group is picked as a whole.
        while (node->IsGroupMember() && !node->IsOpenGroupMember() && node->GetParentNode()) {
            // Climbs one parent at a time, so a closed group nested in another closed group
            // resolves to the outer head.
            node = node->GetParentNode();
        }
        mOwner.addAsOneStep([&] {
            bool added = false;
            enumerateNodeTree(
                node,
                [&](INode* below, i32) {
                    // addNode stands first so that it runs for every node even after one was
                    // added. It also repeats the acceptance test, since Filter saw only the node
                    // under the cursor and not those below it.
                    added = mOwner.addNode(below) || added;
                    return true;
                },
                WALK_XREF_SCENES);
            return added;
        });
    });
    return FALSE;
}

BOOL PickModeButton::SelectPickMode::RightClick(IObjParam*, ViewExp*) {
    if (mOwner.mButton) {
        mOwner.mButton->SetCheck(FALSE);
    }
    return TRUE;
}

BOOL PickModeButton::SelectPickMode::Filter(INode* node) {
    BOOL accepted = FALSE;
    runGuarded(u"Tulmar::Vantor::PickModeButton::SelectPickMode::Filter", [&] { accepted = mOwner.accepts(node); });
    return accepted;
}

PickModeButton::PickModeButton()
    : mPickMode(*this) {}

PickModeButton::~PickModeButton() {
    if (mButton) {
        // Has to come before the release, because it reads and clears the check through mButton.
        // It also takes mPickMode, a member of this object, away from the host while picking is
        // on.
        endPickMode();
        ReleaseICustButton(mButton);
    }
}

void PickModeButton::attach(IParamBlock2* pb, HWND dialog, const int controlId, const ParamID nodeParam,
                            const bool addSelectionOnPress, Stack<ParamID> coParams) {
    mPb = pb;
    mNodeParam = nodeParam;
    mCoParams = std::move(coParams);
    mAddSelectionOnPress = addSelectionOnPress;
    mValidator = pb->GetParamDef(nodeParam).validator;
    // A second attach lets go of the earlier button first. If the dialog has no such control,
    // mButton ends up null and onButton does nothing.
    if (mButton) {
        ReleaseICustButton(mButton);
    }
    mButton = GetICustButton(GetDlgItem(dialog, controlId));
    if (mButton) {
        mButton->SetType(CBT_CHECK);
        mButton->SetRightClickNotify(TRUE);
    }
}

void PickModeButton::onButton(const bool rightClick) {
    if (!mButton) {
        return;
    }
    if (rightClick) {
        showMenu();
        return;
    }
    Interface* ip = GetCOREInterface();
    if (ip->GetCommandMode() && ip->GetCommandMode()->ID() == BLOCKING_COMMAND_MODE) {
        mButton->SetCheck(FALSE);
        return;
    }
    // True only if at least one node was added. When the selection is empty or all of it is
    // refused, for example because it is listed already, the press goes on to start picking.
    if (addSelection()) {
        mButton->SetCheck(FALSE);
        return;
    }
    if (mButton->IsChecked()) {
        auto* current = dynamic_cast<SelectPickMode*>(ip->GetCurPickMode());
        if (current && current != &mPickMode) {
            // Ends the other button's picking through its owner, so that its check is cleared
            // along with the mode.
            current->owner().endPickMode();
        }
        ip->SetPickMode(&mPickMode);
    } else {
        ip->ClearPickMode();
        ip->SetStdCommandMode(CID_OBJMOVE);
    }
}

void PickModeButton::endPickMode() {
    // An unchecked button leaves the host's current mode alone, so calling this when not picking
    // has no effect.
    if (mButton && mButton->IsChecked()) {
        Interface* ip = GetCOREInterface();
        ip->ClearPickMode();
        ip->SetStdCommandMode(CID_OBJMOVE);
        mButton->SetCheck(FALSE);
    }
}

bool PickModeButton::accepts(INode* node) {
    if (!node || listedNodes().contains(node)) {
        return false;
    }
    if (!mValidator) {
        return true;
    }
    PB2Value value;
    value.r = node;
    return mValidator->Validate(value, mPb->GetOwner(), mNodeParam, -1) != FALSE;
}

bool PickModeButton::addNode(INode* node) {
    if (!accepts(node)) {
        return false;
    }
    mPb->Append(mNodeParam, 1, &node);
    // The append is checked by reading the last entry back. With 3 nodes listed the count becomes
    // 4 and index 3 is read; if it is not the node, the count returns to 3.
    const int count = mPb->Count(mNodeParam);
    INode* stored = nullptr;
    Interval valid = FOREVER;
    mPb->GetValue(mNodeParam, now(), stored, valid, count - 1);
    if (stored != node) {
        // The host stored nothing: the reference would have made a dependency loop.
        mPb->SetCount(mNodeParam, count - 1);
        showDependencyLoopWarning(node);
        return false;
    }
    // Runs only once the node is known to be stored, so a refused node leaves no stray
    // co-parameter value and the tables keep equal lengths.
    for (const ParamID coParam : mCoParams) {
        appendCoParamDefault(mPb, coParam);
    }
    mPb->GetDesc()->InvalidateUI();
    return true;
}

bool PickModeButton::addSelection() {
    if (!mAddSelectionOnPress || !mButton || !mButton->IsChecked()) {
        return false;
    }
    const Stack<INode*> selected = getSelectedSceneNodes();
    if (selected.empty()) {
        return false;
    }
    return addAsOneStep([&] {
        bool added = false;
        for (INode* node : selected) {
            added = addNode(node) || added;
        }
        return added;
    });
}

// Entries are copied in table order, including null ones.
Stack<INode*> PickModeButton::listedNodes() {
    Stack<INode*> nodes;
    const TimeValue t = now();
    for (int i = 0; i < mPb->Count(mNodeParam); ++i) {
        INode* node = nullptr;
        Interval valid = FOREVER;
        mPb->GetValue(mNodeParam, t, node, valid, i);
        nodes.push(node);
    }
    return nodes;
}

Stack<ParamID> nodeListTables(const Stack<ParamID>& coParams, const ParamID nodeParam) {
    Stack<ParamID> tables = coParams;
    tables.push(nodeParam);
    return tables;
}

template <typename AddNodes> bool PickModeButton::addAsOneStep(AddNodes add) {
    TabEditUndoScope scope(String(u"Add to list"), mPb, editedTables());
    const bool added = add();
    scope.resume();
    // When nothing was added there is no commit, so a pick of refused nodes leaves no undo step;
    // close runs either way.
    if (added) {
        scope.commit();
    }
    scope.close();
    return added;
}

void PickModeButton::showMenu() {
    const auto select = [this](const i32 kind) {
        // Captures kind by value because the parameter is gone once select returns. The nodes are
        // listed when the item is chosen, not when the menu is built.
        return [this, kind] {
            runGuarded(u"Tulmar::Vantor::PickModeButton::showMenu", [&] { selectNodes(listedNodes(), kind); });
        };
    };
    Stack<PopupMenuItem> items;
    items.push({String(u"Clear list"),
                [this] { runGuarded(u"Tulmar::Vantor::PickModeButton::showMenu", [this] { clearList(); }); }});
    items.push({String(u"Select objects in scene"), select(i32(NodeSelection::REPLACE))});
    items.push({String(u"Add objects to scene selection"), select(i32(NodeSelection::ADD))});
    doPopupMenu(items, mButton->GetHwnd());
}

void PickModeButton::clearList() {
    // Returning before the scope opens keeps an already empty list from producing an undo step.
    if (mPb->Count(mNodeParam) == 0) {
        return;
    }
    TabEditUndoScope scope(String(u"Clear list"), mPb, editedTables());
    for (const ParamID table : editedTables()) {
        mPb->SetCount(table, 0);
    }
    scope.resume();
    scope.commit();
    scope.close();
    mPb->GetDesc()->InvalidateUI();
}

} // namespace Tulmar::Vantor
