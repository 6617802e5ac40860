/*
 * Manages the one scene state of the process: its root node, selection, time and file names. The
 * root is changed through ReplaceReference(), which ends in SetReference(), so the name index
 * hears of each change.
 */
#include "SceneState.h"

#include "maxsdk/ControlTransform.h"

namespace MaxStandIn {

namespace Detail {

INode* SceneState::root() {
    // Made on first use; ReplaceReference() sets mRoot by way of SetReference(), which is why
    // mRoot can be returned below.
    if (!mRoot) {
        auto* node = new INode();
        node->makeRoot();
        node->SetName(L"Scene Root");
        ReplaceReference(0, node);
    }
    return mRoot;
}

void SceneState::setRoot(INode* root) {
    if (root) {
        root->makeRoot();
    }
    selection.clear();
    ReplaceReference(0, root);
}

SceneState& sceneState() {
    static SceneState* const state = new SceneState();
    return *state;
}

std::vector<INode*> selectedNodes() {
    std::vector<INode*> nodes;
    for (const AnimHandle handle : sceneState().selection) {
        // A handle whose node is gone gives null and is passed over, as is a node no longer
        // flagged selected; the stored list itself stays unchanged.
        if (auto* node = dynamic_cast<INode*>(Animatable::GetAnimByHandle(handle)); node && node->Selected()) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

void collectNodes(INode* root, std::vector<INode*>& out) {
    // Depth first with a stack of its own: a hierarchy 100,000 nodes deep must not nest as many calls.
    std::vector<INode*> pending;
    const auto pushChildren = [&pending](INode* node) {
        // Pushed last to first, so that the first child is popped first. With children A and B and
        // C under A, the result is A, C, B; `root` itself is not included.
        for (int i = node->NumberOfChildren() - 1; i >= 0; --i) {
            pending.push_back(node->GetChildNode(i));
        }
    };
    pushChildren(root);
    while (!pending.empty()) {
        INode* const node = pending.back();
        pending.pop_back();
        out.push_back(node);
        pushChildren(node);
    }
}

} // namespace Detail

TimeValue sceneTime() {
    return Detail::sceneState().time;
}

void adoptRootNode(INode* root) {
    Detail::sceneState().setRoot(root);
}

void resetScene() {
    Detail::SceneState& state = Detail::sceneState();
    // Drops the root and the selection; the next call of root() makes a new one. Units,
    // directories and spinner settings are left as they are.
    state.setRoot(nullptr);
    state.time = 0;
    state.animRange = Interval(0, 100 * 160);
    state.fileName = MSTR();
    state.filePath = MSTR();
    state.redraws = 0;
    state.redrawDisabled = 0;
}

} // namespace MaxStandIn
