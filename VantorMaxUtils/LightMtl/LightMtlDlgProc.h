#pragma once

#include "VantorMaxUtils/Common/ExcludeListDlgProc.h"

namespace Tulmar::Vantor {

/// The procedure of the light material's rollout: the exclude list's button (opening the
/// include/exclude dialog, its caption summarising the list) and pick button, the emission
/// controls following `emitLight`, and the tooltips.
class LightMtlDlgProc : public ExcludeListDlgProc {
public:
    LightMtlDlgProc();

    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

} // namespace Tulmar::Vantor
