#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include <initializer_list>

namespace Tulmar::Vantor {

/// A rollout whose rules enable the controls of the settings that apply, at its opening and on every repaint.
class RuleRollout : public DlgProcBase {
public:
    void Update(TimeValue t) override;
    void onInitDialog(TimeValue t, IParamBlock2*, HWND) override { Update(t); }
    void handlePaint(TimeValue t) override { Update(t); }

protected:
    virtual void applyRules(IParamBlock2& pb, TimeValue t) = 0;
    /// Enables every control bound to the parameters.
    void enableParams(IParamBlock2& pb, std::initializer_list<ParamID> ids, bool enable);
};

} // namespace Tulmar::Vantor
