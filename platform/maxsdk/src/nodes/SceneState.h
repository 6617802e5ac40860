#pragma once

// The scene state behind the core interface's scene members.

#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"

#include "NodeNames.h"

#include <map>
#include <set>
#include <vector>

namespace MaxStandIn::Detail {

/// Holds the root node (reference 0) and the rest of the scene's settings.
class SceneState : public ReferenceMaker {
public:
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mRoot : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            mRoot = dynamic_cast<INode*>(target);
            // The former root's nodes are no longer the scene's.
            names.membershipChanged();
        }
    }

    /// The root node, made when missing.
    INode* root();
    /// Replaces the root; the former root goes when nothing else holds it.
    void setRoot(INode* root);
    /// The root node, null when none was made yet.
    INode* rootIfAny() const { return mRoot; }

    TimeValue time = 0;
    Interval animRange{0, 100 * 160};
    /// Selected nodes by handle, in selection order.
    std::vector<AnimHandle> selection;
    MSTR fileName;
    MSTR filePath;
    BOOL netServer = FALSE;
    BOOL quiet = FALSE;
    HWND mainWindow = nullptr;
    std::map<int, MSTR> dirs;
    MSTR projectDir;
    int unitType = UNITS_INCHES;
    float unitScale = 1.f;
    int unitDisplay = UNITDISP_GENERIC;
    int redraws = 0;
    TimeValue lastRedrawTime = 0;
    DWORD lastRedrawFlags = 0;
    int redrawDisabled = 0;
    bool accelerators = true;
    std::set<HWND> dialogs;
    int pendingMessageCalls = 0;
    int spinnerPrecision = 3;
    float spinnerSnap = 1.f;
    BOOL spinnerSnapOn = FALSE;
    NodeNames names;

private:
    INode* mRoot = nullptr;
};

/// The process's scene state; never destroyed, like the core interface.
SceneState& sceneState();

/// The live selected nodes, in selection order.
std::vector<INode*> selectedNodes();
/// Calls the registered time-change callbacks.
void timeChanged(TimeValue t);
/// Calls the registered redraw-views callbacks.
void viewsRedrawn();

/// Every node under `root`, depth first, parents before children.
void collectNodes(INode* root, std::vector<INode*>& out);

} // namespace MaxStandIn::Detail
