#pragma once

#include "VantorMaxShared/PickModeButton.h"

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/win/ListBoxWrapper.h"

#include <map>
#include <memory>

namespace Tulmar::Vantor {

/// The remove button of a node list and what it removes from.
class NodeListRemovePart : public Noncopyable {
public:
    NodeListRemovePart(HWND dialog, int removeButtonId, WinApi::ListBoxWrapper list, IParamBlock2* pb,
                       ParamID nodeParam, Stack<ParamID> coParams);
    ~NodeListRemovePart();

    /// Removes the entries selected in the list from the node table and its co-parameters, as one
    /// undo step "Remove from list". A selected index outside a table raises the SDK's range error
    /// before anything changes.
    void removeSelected();

private:
    ICustButton* mButton;
    WinApi::ListBoxWrapper mList;
    IParamBlock2* mPb;
    ParamID mNodeParam;
    Stack<ParamID> mCoParams;
};

/// A rollout's node list: a list box showing a node-table parameter (filled by the parameter map),
/// a pick button, a remove button and an edit button opening the host's include/exclude dialog.
/// The block is the only truth: the control keeps no copy of the list. Main (UI) thread only.
class NodeListControl : public Noncopyable {
public:
    NodeListControl() = default;

    void bind(HWND dialog, int listBoxId, int pickButtonId, int removeButtonId, int editButtonId, IParamBlock2* pb,
              ParamID nodeParam, Stack<ParamID> coParams = {});
    /// The rollout's WM_COMMAND: true when one of the list's controls handled it.
    bool handleCommand(WPARAM wParam);
    void removeSelected();
    /// The host's include/exclude dialog over the table's nodes; on OK the table (and the
    /// co-parameters at the same indices) becomes the dialog's list as one undo step "Change list
    /// content", and the include parameter (when `includeParam` is not 0) its include flag. Cancel
    /// changes nothing.
    static void changeListContent(IParamBlock2* pb, ParamID nodeParam, ParamID includeParam,
                                  const Stack<ParamID>& coParams);
    /// The one selected entry, when the list shows the tables as they are.
    Optional<i32> selectedIndex() const;
    /// Every selected entry of the list, ascending.
    Stack<i32> selectedNodes() const { return mList.selectedIndices(); }
    IParamBlock2* paramBlock() const { return mPb; }
    PickModeButton& pickButton() { return mPickButton; }

private:
    IParamBlock2* mPb = nullptr;
    ParamID mNodeParam = -1;
    Stack<ParamID> mCoParams;
    WinApi::ListBoxWrapper mList;
    PickModeButton mPickButton;
    std::unique_ptr<NodeListRemovePart> mRemovePart;
    /// By control id; `operator[]` of an absent id adds an empty entry at its place.
    std::map<int, Function<void(WPARAM)>> mCommands;
};

/// The caption of a node list's button: "<n> <singular or plural> included..." (or
/// "excluded..."), n counting the set entries of the table at time 0. Without an include parameter
/// (0) the list includes.
String formatNodeListSummary(IParamBlock2* pb, ParamID nodeParam, ParamID includeParam, const String& singular,
                             const String& plural);

} // namespace Tulmar::Vantor
