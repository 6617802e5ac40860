#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include <initializer_list>

namespace Tulmar::Vantor {

/// A rollout of the camera modifier: its rules enable the controls of the settings that apply, on every repaint.
class CameraModRollout : public DlgProcBase {
public:
    void Update(TimeValue t) override;
    void handleInitDialog(TimeValue t) override { Update(t); }
    void handlePaint(TimeValue t) override { Update(t); }

protected:
    virtual void applyRules(IParamBlock2& pb, TimeValue t) = 0;
    /// Enables every control bound to the parameters.
    void enableParams(IParamBlock2& pb, std::initializer_list<ParamID> ids, bool enable);
};

class BasicModDlgProc : public CameraModRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
};

class ToneMapDlgProc : public CameraModRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class ProjectionModDlgProc : public CameraModRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class BloomGlareModDlgProc : public CameraModRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class VignetteModDlgProc : public CameraModRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class SharpeningModDlgProc : public CameraModRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

/// The six procedures, one per rollout, in map order.
BasicModDlgProc& basicModDlgProc();
ToneMapDlgProc& toneMapDlgProc();
ProjectionModDlgProc& projectionModDlgProc();
BloomGlareModDlgProc& bloomGlareModDlgProc();
VignetteModDlgProc& vignetteModDlgProc();
SharpeningModDlgProc& sharpeningModDlgProc();

/// The current renderer's parameter block when the current renderer is the system's renderer; null otherwise.
IParamBlock2* systemRendererBlock();

} // namespace Tulmar::Vantor
