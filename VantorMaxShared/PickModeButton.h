#pragma once

#include "max.h"

#include "tulmar/core/Base.h"
#include "tulmar/core/Stack.h"

#include <memory>

namespace Tulmar::Vantor {

/// The tables an edit of a node list touches: the co-parameters, then the node table.
Stack<ParamID> nodeListTables(const Stack<ParamID>& coParams, ParamID nodeParam);

/// A rollout's check button that picks scene nodes into a node-table parameter. While it is
/// checked its pick mode is the host's: each picked node (a member of a closed group standing for
/// the group's head) is added with every node below it, as one undo step "Add to list". Each added
/// node appends the default of every co-parameter (float or integer tables of the same block that
/// hold one value per node), so they stay as long as the node table. A right click on the button
/// offers "Clear list", "Select objects in scene" and "Add objects to scene selection".
/// At most one pick button picks at a time. Main (UI) thread only.
class PickModeButton : public Noncopyable {
public:
    /// The host's pick-mode callback of one button.
    class SelectPickMode : public PickModeCallback, public PickNodeCallback {
    public:
        explicit SelectPickMode(PickModeButton& owner)
            : mOwner(owner) {}
        BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) override;
        /// Adds the picked node's tree; FALSE, so picking goes on.
        BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
        /// Unchecks the button; TRUE ends the pick mode.
        BOOL RightClick(IObjParam* ip, ViewExp* vpt) override;
        PickNodeCallback* GetFilter() override { return this; }
        /// Nodes not yet listed that the table's validator accepts.
        BOOL Filter(INode* node) override;
        PickModeButton& owner() const { return mOwner; }

    private:
        PickModeButton& mOwner;
    };

    PickModeButton();
    /// Ends its pick mode and releases the button.
    ~PickModeButton();

    /// Binds the custom button `controlId` of `dialog` to the node table `nodeParam` of `pb` (made a
    /// check button with right-click notification). With `addSelectionOnPress` a press while nodes
    /// are selected adds the selection instead of starting to pick.
    void attach(IParamBlock2* pb, HWND dialog, int controlId, ParamID nodeParam, bool addSelectionOnPress,
                Stack<ParamID> coParams = {});
    /// The owning rollout's WM_COMMAND for the button; `rightClick` when the notification code is
    /// BN_RIGHTCLICK.
    void onButton(bool rightClick);
    /// Leaves picking, when the button picks.
    void endPickMode();
    /// Appends the node (and a default to each co-parameter) unless it is listed already, the
    /// validator refuses it, or the host refuses it as a dependency loop (then a warning is shown).
    /// True when it was added.
    bool addNode(INode* node);
    /// With add-selection-on-press and the button checked: adds the selected nodes as one undo step
    /// "Add to list". True when any was added.
    bool addSelection();

    /// Ends the part's pick mode, releases its button and frees it (a rollout that makes its pick
    /// button anew each time it opens).
    static void destroyParts(std::unique_ptr<PickModeButton>& part) { part.reset(); }

    ICustButton* button() const { return mButton; }
    IParamBlock2* paramBlock() const { return mPb; }

private:
    bool accepts(INode* node);
    Stack<INode*> listedNodes();
    Stack<ParamID> editedTables() const { return nodeListTables(mCoParams, mNodeParam); }
    /// Adds the nodes `add` gives as one undo step "Add to list"; true when any was added.
    template <typename AddNodes> bool addAsOneStep(AddNodes add);
    void showMenu();
    void clearList();

    IParamBlock2* mPb = nullptr;
    ParamID mNodeParam = -1;
    Stack<ParamID> mCoParams;
    ICustButton* mButton = nullptr;
    PBValidator* mValidator = nullptr;
    bool mAddSelectionOnPress = false;
    SelectPickMode mPickMode;
};

/// Appends the default of a co-parameter (a float or integer table); any other type is a broken
/// invariant (stop exception).
void appendCoParamDefault(IParamBlock2* pb, ParamID coParam);

} // namespace Tulmar::Vantor
