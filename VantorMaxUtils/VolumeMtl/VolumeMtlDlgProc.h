#pragma once

#include "VantorMaxShared/DlgProcBase.h"

namespace Tulmar::Vantor {

/// The volume material's rollout: the step size only for mapping inside the volume, and the
/// tooltips.
class VolumeMtlDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

} // namespace Tulmar::Vantor
