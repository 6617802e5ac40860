#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

#include "tulmar/core/SharedPtr.h"

namespace Tulmar::Vantor {

class EnvironmentDialog;

/// "Scene Environment" of the Scene tab: where the environment comes from (3ds Max's environment, one colour or
/// map, or several maps for the light mix), the overrides of what is seen directly, reflected and refracted, and
/// the global volume material.
class EnvironmentRollout final : public TableRollout {
public:
    static constexpr int ID = 1;
    explicit EnvironmentRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;

    /// The multiple maps setup of the settings, shared with every other rollout over them.
    SharedPtr<EnvironmentDialog> mMapsDialog;
};

} // namespace Tulmar::Vantor
