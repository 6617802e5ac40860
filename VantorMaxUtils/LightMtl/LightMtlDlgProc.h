#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ExcludeListButtons.h"

namespace Tulmar::Vantor {

/// The procedure of the light material's rollout: the exclude list's button (opening the
/// include/exclude dialog, its caption summarising the list) and pick button, the emission
/// controls following `emitLight`, and the tooltips.
class LightMtlDlgProc : public DlgProcBase {
public:
    LightMtlDlgProc();

    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    ExcludeListButtons mExcludeList;
};

} // namespace Tulmar::Vantor
