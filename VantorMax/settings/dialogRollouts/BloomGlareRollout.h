#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

namespace Tulmar::Vantor {

/// "Bloom and Glare" of the Camera tab: the glow and streaks the post-processing adds around bright areas.
class BloomGlareRollout final : public TableRollout {
public:
    static constexpr int ID = 3;
    explicit BloomGlareRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
};

} // namespace Tulmar::Vantor
