#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

namespace Tulmar::Vantor {

/// "Development/Experimental Stuff" of the Performance tab: the render core's low-level switches, the development
/// tools and the free-form options text.
class DevelRollout final : public TableRollout {
public:
    static constexpr int ID = 7;
    /// `tabs`, the tab manager that made the rollout, exports the screenshots.
    DevelRollout(MaxSettings& settings, TabManager* tabs)
        : TableRollout(settings, ID)
        , mTabs(tabs) {}

    /// The light solvers offered: the first four, all seven in a development environment.
    static Stack<ComboItem> lightSolvers();

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
    void onPaintImpl() override;

    TabManager* mTabs;
};

} // namespace Tulmar::Vantor
