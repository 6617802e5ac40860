#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

namespace Tulmar::Vantor {

/// The top of the Performance tab: the primary and secondary GI solvers, always shown.
class PerformanceRolloutSticky final : public IRollout {
public:
    explicit PerformanceRolloutSticky(MaxSettings& settings);

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
};

/// "Performance Settings": sampling balance, ray depth, displacement, interactive rendering and caustics.
class PerformanceRollout final : public IRollout {
public:
    explicit PerformanceRollout(MaxSettings& settings);

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
};

} // namespace Tulmar::Vantor
