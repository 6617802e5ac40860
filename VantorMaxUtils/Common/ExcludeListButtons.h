#pragma once

#include "VantorMaxShared/PickModeButton.h"

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

/// A rollout's node list edited through two buttons: a custom button that opens the include/exclude
/// dialog and shows a summary of the list as its caption, and a pick button that adds nodes.
class ExcludeListButtons {
public:
    ExcludeListButtons(int listButton, int pickButton, ParamID nodeParam, ParamID includeParam,
                       bool addSelectionOnPress);
    ~ExcludeListButtons() { release(); }
    ExcludeListButtons(const ExcludeListButtons&) = delete;
    ExcludeListButtons& operator=(const ExcludeListButtons&) = delete;

    /// Takes the two buttons of a newly opened dialog (replacing those of an earlier opening).
    void attach(IParamBlock2* pb, HWND dialog);
    /// Ends the pick mode and releases both buttons.
    void release();
    /// Handles the rollout's WM_COMMAND when it comes from one of the buttons.
    void onCommand(IParamBlock2* pb, WPARAM wParam);
    /// Sets the list button's caption: "<n> object(s) excluded..." (or "included...").
    void showSummary(IParamBlock2* pb);
    /// Leaves picking, when the pick button picks.
    void endPickMode();

private:
    int mListId;
    int mPickId;
    ParamID mNodeParam;
    ParamID mIncludeParam;
    bool mAddSelectionOnPress;
    ICustButton* mListButton = nullptr;
    std::unique_ptr<PickModeButton> mPickButton;
};

} // namespace Tulmar::Vantor
