#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ExcludeListButtons.h"

namespace Tulmar::Vantor {

/// A rollout procedure whose rollout edits one include/exclude list through its two buttons: it
/// takes the buttons when the dialog opens, releases them when it closes, passes their commands on
/// and shows the list's summary at every paint. Subclasses that override a hook call this one.
class ExcludeListDlgProc : public DlgProcBase {
public:
    ExcludeListDlgProc(const int listButton, const int pickButton, const ParamID nodeParam, const ParamID includeParam,
                       const bool addSelectionOnPress)
        : excludeList(listButton, pickButton, nodeParam, includeParam, addSelectionOnPress) {}

    void onInitDialog(TimeValue, IParamBlock2* pb, HWND hwnd) override { excludeList.attach(pb, hwnd); }
    void onDestroy(TimeValue, IParamBlock2*, HWND) override { excludeList.release(); }
    void onCommand(TimeValue, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) override {
        excludeList.onCommand(pb, wParam);
    }
    void onPaint(TimeValue, IParamBlock2* pb, HWND) override {
        if (pb) {
            excludeList.showSummary(pb);
        }
    }

protected:
    ExcludeListButtons excludeList;
};

} // namespace Tulmar::Vantor
