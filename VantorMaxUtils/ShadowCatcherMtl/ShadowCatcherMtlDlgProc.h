#pragma once

#include "VantorMaxShared/DlgProcBase.h"

namespace Tulmar::Vantor {

/// The shadow-catcher material's rollout: the off-screen controls only for screen projection
/// without the environment, the legacy switch only for legacy materials, and the tooltips.
class ShadowCatcherMtlDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

} // namespace Tulmar::Vantor
