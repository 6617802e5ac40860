#pragma once

#include "VantorMaxShared/PickModeButton.h"

#include "tulmar/core/String.h"

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

/// A rollout's node list edited through two buttons: a custom button that opens the include/exclude
/// dialog and shows a summary of the list as its caption, and a pick button that adds nodes.
class ExcludeListButtons {
public:
    /// `singular` and `plural` name the listed nodes in the summary.
    ExcludeListButtons(int listButton, int pickButton, ParamID nodeParam, ParamID includeParam,
                       bool addSelectionOnPress, String singular = u"object", String plural = u"objects");
    ~ExcludeListButtons() { release(); }
    ExcludeListButtons(const ExcludeListButtons&) = delete;
    ExcludeListButtons& operator=(const ExcludeListButtons&) = delete;

    /// Takes the two buttons of a newly opened dialog (replacing those of an earlier opening).
    void attach(IParamBlock2* pb, HWND dialog);
    /// Ends the pick mode and releases both buttons.
    void release();
    /// Handles the rollout's WM_COMMAND when it comes from one of the buttons.
    void onCommand(IParamBlock2* pb, WPARAM wParam);
    /// Sets the list button's caption: "<n> object(s) excluded..." (or "included..."), with the class's nouns.
    void showSummary(IParamBlock2* pb);
    /// Leaves picking, when the pick button picks.
    void endPickMode();

private:
    int mListId;
    int mPickId;
    ParamID mNodeParam;
    ParamID mIncludeParam;
    bool mAddSelectionOnPress;
    String mSingular;
    String mPlural;
    ICustButton* mListButton = nullptr;
    std::unique_ptr<PickModeButton> mPickButton;
};

} // namespace Tulmar::Vantor
