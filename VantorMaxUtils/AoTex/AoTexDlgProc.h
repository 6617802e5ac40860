#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ExcludeListButtons.h"

namespace Tulmar::Vantor {

/// The procedure of the ambient-occlusion map's rollout: the exclude list's button (opening the include/exclude
/// dialog, its caption summarising the list) and pick button, and the tooltips.
class AoTexDlgProc : public DlgProcBase {
public:
    AoTexDlgProc();

    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    ExcludeListButtons mExcludeList;
};

/// The one procedure of the map's rollouts.
AoTexDlgProc& aoTexDlgProc();

} // namespace Tulmar::Vantor
