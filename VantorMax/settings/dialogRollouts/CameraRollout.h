#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

namespace Tulmar::Vantor {

/// "Camera" of the Camera tab: the scene-wide depth of field (sensor, aperture shape) and motion blur.
class CameraRollout final : public TableRollout {
public:
    static constexpr int ID = 4;
    explicit CameraRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
    /// Shows the controls of the chosen aperture shape only.
    void onPaintImpl() override;
};

} // namespace Tulmar::Vantor
