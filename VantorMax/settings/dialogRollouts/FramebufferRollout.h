#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

namespace Tulmar::Vantor {

/// "Frame Buffer" of the System tab: the image filter, highlight clamping, the render stamp and whether the frame
/// buffer is cleared between renders.
class FramebufferRollout final : public TableRollout {
public:
    static constexpr int ID = 17;
    explicit FramebufferRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
};

} // namespace Tulmar::Vantor
