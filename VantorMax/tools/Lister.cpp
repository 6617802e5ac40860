/*
 * Keeps one row for each light and scatter node of the scene and tells the dialog about rows that
 * come and go. Host notifications and refresh() lead to the same add and remove paths, which
 * update the row lists at once and pass the rows to a NodeLister. The NodeLister calls the
 * dialog's callback later, from the main-thread queue. The row lists are thus the current state,
 * while the dialog may lag behind by the queued calls.
 */
#include "VantorMax/tools/Lister.h"

#include "VantorMax/core/RendererServices.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "tulmar/thread/MainThread.h"
#include "vantorui/ListerDialog.h"

namespace Tulmar::Vantor {

namespace {

/// New-scene mode of NOTIFY_SYSTEM_PRE_NEW that discards every object.
constexpr int NEW_ALL = 1;

constexpr int LISTER_NOTIFICATIONS[] = {NOTIFY_NODE_CREATED,    NOTIFY_NODE_DELETED,  NOTIFY_SYSTEM_PRE_NEW,
                                        NOTIFY_SYSTEM_PRE_RESET, NOTIFY_FILE_PRE_OPEN, NOTIFY_FILE_POST_OPEN};

// A stack of concrete rows does not convert to a stack of interface rows, so each pointer is
// converted singly; both stacks share the same row objects.
template <typename To, typename From> Stack<SharedPtr<To>> asInterfaces(const Stack<SharedPtr<From>>& rows) {
    Stack<SharedPtr<To>> result;
    for (const SharedPtr<From>& row : rows) {
        result.push(row);
    }
    return result;
}

template <typename Row> bool hasRow(const Stack<SharedPtr<Row>>& list, INode* node) {
    for (const SharedPtr<Row>& row : list) {
        if (row->isThisNode(node)) {
            return true;
        }
    }
    return false;
}

/// New rows for the nodes of `nodes` that have none in `list` yet (a node made while a scene loads is announced
/// before the loaded scene is listed).
template <typename Row> Stack<SharedPtr<Row>> makeRows(const Stack<INode*>& nodes, Stack<SharedPtr<Row>>& list) {
    Stack<SharedPtr<Row>> rows;
    for (INode* const node : nodes) {
        if (hasRow(list, node)) {
            continue;
        }
        rows.push(makeShared<Row>(node));
        // The row enters the list inside the loop, so a node that occurs twice in `nodes` is found
        // by hasRow the second time: {A, A} gives one row.
        list.push(rows.back());
    }
    return rows;
}

/// Takes the row of `node` out of `list`; null when it has none.
template <typename Row> SharedPtr<Row> takeRow(Stack<SharedPtr<Row>>& list, INode* node) {
    for (i32 i = 0; i < list.size(); ++i) {
        if (list[i]->isThisNode(node)) {
            // This copy keeps the row alive once removeAt has dropped the list's pointer.
            SharedPtr<Row> row = list[i];
            list.removeAt(i);
            return row;
        }
    }
    return nullptr;
}

} // namespace

template <typename Base, typename Row>
void NodeLister<Base, Row>::handOver(RowsCallback NodeLister::*callback, const Stack<SharedPtr<Row>>& rows) {
    // The callback is named by member pointer and read when the queued call runs, so one that the
    // dialog sets after the rows were added still receives them. The rows are captured by value
    // and stay alive until then. The weak pointer requires that the lister is owned by a
    // SharedPtr.
    executeInMainThread(
        [self = this->weakFromThis(), callback, rows] {
            // The dialog may have closed (and cleared its callbacks) meanwhile.
            if (const SharedPtr<NodeLister> lister = self.lock()) {
                if (const RowsCallback& call = lister.get()->*callback) {
                    call(rows);
                }
            }
        },
        MAIN_THREAD_QUEUED);
}

// The body of handOver is in this source file, so both kinds of lister are instantiated here for
// the other users of the header.
template class NodeLister<ILightLister, ILightListerNode>;
template class NodeLister<IScatterLister, IScatterListerNode>;

Lister::Lister() {
    for (const int code : LISTER_NOTIFICATIONS) {
        RegisterNotification(onNotification, this, code);
    }
}

Lister::~Lister() {
    for (const int code : LISTER_NOTIFICATIONS) {
        // Unregistering takes the same function, parameter and code as the constructor registered;
        // a registration left behind would call into a destroyed lister.
        UnRegisterNotification(onNotification, this, code);
    }
}

SharedPtr<IScatterLister> Lister::getScatterLister() {
    // Created on first use, by the dialog or by the first rows, whichever comes first; both then
    // work with the same lister.
    if (!mScatterLister) {
        mScatterLister = makeShared<ScatterLister>();
    }
    return mScatterLister;
}

SharedPtr<ILightLister> Lister::getLightLister() {
    if (!mLightLister) {
        mLightLister = makeShared<LightLister>();
    }
    return mLightLister;
}

void Lister::refresh() {
    Stack<INode*> lights;
    Stack<INode*> scatters;
    INode* const root = GetCOREInterface()->GetRootNode();
    enumerateNodeTree(
        root,
        [&](INode* node, i32) {
            if (isNodeOfClass(node, LISTER_LIGHT_CLASS_ID)) {
                lights.push(node);
            } else if (isNodeOfClass(node, LISTER_SCATTER_CLASS_ID)) {
                scatters.push(node);
            }
            return true;
        },
        0);
    // Rows are made after the walk. Nodes already listed get no second row, so a repeated refresh
    // hands over only what is new; it does not remove rows.
    addLightRows(lights);
    addScatterRows(scatters);
}

void Lister::addLightRows(const Stack<INode*>& nodes) {
    const Stack<SharedPtr<LightListerNode>> rows = makeRows(nodes, mLightRows);
    if (!rows.empty()) {
        getLightLister()->addRows(asInterfaces<ILightListerNode>(rows));
    }
}

void Lister::addScatterRows(const Stack<INode*>& nodes) {
    const Stack<SharedPtr<ScatterListerNode>> rows = makeRows(nodes, mScatterRows);
    if (!rows.empty()) {
        getScatterLister()->addRows(asInterfaces<IScatterListerNode>(rows));
    }
}

void Lister::onNotification(void* param, NotifyInfo* info) {
    auto* const lister = static_cast<Lister*>(param);
    switch (info->intcode) {
    case NOTIFY_NODE_CREATED:
        lister->onNodeAdded(static_cast<INode*>(info->callParam));
        break;
    case NOTIFY_NODE_DELETED:
        lister->onNodeRemoved(static_cast<INode*>(info->callParam));
        break;
    case NOTIFY_SYSTEM_PRE_NEW:
        // The parameter points to the mode of the new scene. In any other mode the rows stay, and
        // nodes that do get deleted leave through NOTIFY_NODE_DELETED.
        if (info->callParam != nullptr && *static_cast<const int*>(info->callParam) == NEW_ALL) {
            lister->onSceneCleared();
        }
        break;
    case NOTIFY_SYSTEM_PRE_RESET:
    case NOTIFY_FILE_PRE_OPEN:
        lister->onSceneCleared();
        break;
    case NOTIFY_FILE_POST_OPEN:
        // The pre-open message emptied the lists, so this collects the loaded scene, except for
        // nodes already announced one by one.
        lister->refresh();
        break;
    default:
        break;
    }
}

void Lister::onNodeAdded(INode* node) {
    if (isNodeOfClass(node, LISTER_SCATTER_CLASS_ID)) {
        addScatterRows({node});
    } else if (isNodeOfClass(node, LISTER_LIGHT_CLASS_ID)) {
        addLightRows({node});
    }
}

void Lister::onNodeRemoved(INode* node) {
    // The node is looked up in the row lists instead of being classified, so its object need not
    // be evaluated while it is being deleted.
    if (SharedPtr<LightListerNode> row = takeRow(mLightRows, node)) {
        getLightLister()->removeRows({SharedPtr<ILightListerNode>(std::move(row))});
    } else if (SharedPtr<ScatterListerNode> scatterRow = takeRow(mScatterRows, node)) {
        getScatterLister()->removeRows({SharedPtr<IScatterListerNode>(std::move(scatterRow))});
    }
}

void Lister::onSceneCleared() {
    if (!mLightRows.empty()) {
        // The exchange empties the member list before the hand-over, so nodes created from here on
        // start with a fresh list.
        getLightLister()->removeRows(asInterfaces<ILightListerNode>(std::exchange(mLightRows, {})));
    }
    if (!mScatterRows.empty()) {
        getScatterLister()->removeRows(asInterfaces<IScatterListerNode>(std::exchange(mScatterRows, {})));
    }
}

void showListerDialog(HWND parent, const i32 tab) {
    launchListerDialog(makeShared<Lister>(), parent, tab);
}

} // namespace Tulmar::Vantor
