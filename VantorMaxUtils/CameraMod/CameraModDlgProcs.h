#pragma once

#include "VantorMaxUtils/Common/RuleRollout.h"

namespace Tulmar::Vantor {

class BasicModDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
};

class ToneMapDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class ProjectionModDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class BloomGlareModDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class VignetteModDlgProc : public RuleRollout {
    void applyRules(IParamBlock2& pb, TimeValue t) override;
    void handleInitTooltips() override;
};

class SharpeningModDlgProc : public RuleRollout {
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
