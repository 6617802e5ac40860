#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ExcludeListButtons.h"

#include <initializer_list>
#include <utility>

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

/// A rule-driven rollout with a node list edited through include/exclude buttons, attached while its dialog is open.
class ExcludeListRollout : public RuleRollout {
public:
    template <typename... Args>
    explicit ExcludeListRollout(Args&&... args)
        : mList(std::forward<Args>(args)...) {}
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        mList.attach(pb, hwnd);
        RuleRollout::onInitDialog(t, pb, hwnd);
    }
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override {
        mList.release();
        RuleRollout::onDestroy(t, pb, hwnd);
    }

protected:
    ExcludeListButtons mList;
};

} // namespace Tulmar::Vantor
