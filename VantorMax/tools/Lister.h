#pragma once

// The scene lister's model: the light and scatter rows of the scene, kept current while the dialog shows them.

#include "VantorMax/tools/ListerRows.h"

namespace Tulmar::Vantor {

/// The rows of one tab (`Base` the tab's interface over rows of `Row`): the dialog's two callbacks and the hand-over
/// of rows to them.
template <typename Base, typename Row>
class NodeLister final : public Base, public EnableSharedFromThis<NodeLister<Base, Row>> {
public:
    using RowsCallback = typename INodeLister<Row>::RowsCallback;

    void setRowsAddedCallback(RowsCallback callback) override { mAdded = std::move(callback); }
    void addRows(const Stack<SharedPtr<Row>>& rows) override { handOver(&NodeLister::mAdded, rows); }
    void setRowsRemovedCallback(RowsCallback callback) override { mRemoved = std::move(callback); }
    void removeRows(const Stack<SharedPtr<Row>>& rows) override { handOver(&NodeLister::mRemoved, rows); }

private:
    /// Rows reach the dialog from the main-thread queue, never from inside the scene message that made them.
    void handOver(RowsCallback NodeLister::*callback, const Stack<SharedPtr<Row>>& rows);

    RowsCallback mAdded;
    RowsCallback mRemoved;
};

using LightLister = NodeLister<ILightLister, ILightListerNode>;
using ScatterLister = NodeLister<IScatterLister, IScatterListerNode>;

class Lister final : public ILister {
public:
    Lister();
    ~Lister() override;

    SharedPtr<IScatterLister> getScatterLister() override;
    SharedPtr<ILightLister> getLightLister() override;
    void refresh() override;

private:
    static void onNotification(void* param, NotifyInfo* info);
    void onNodeAdded(INode* node);
    void onNodeRemoved(INode* node);
    /// Every row goes.
    void onSceneCleared();
    void addLightRows(const Stack<INode*>& nodes);
    void addScatterRows(const Stack<INode*>& nodes);

    SharedPtr<LightLister> mLightLister;
    SharedPtr<ScatterLister> mScatterLister;
    Stack<SharedPtr<LightListerNode>> mLightRows;
    Stack<SharedPtr<ScatterListerNode>> mScatterRows;
};

} // namespace Tulmar::Vantor
