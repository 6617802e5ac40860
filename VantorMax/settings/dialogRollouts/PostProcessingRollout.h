#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

namespace Tulmar::Vantor {

class LutFilesWidget;

/// "Postprocessing" of the Camera tab: exposure, tone mapping, white balance, the look-up table, sharpening and
/// blurring.
class PostProcessingRollout final : public TableRollout {
public:
    static constexpr int ID = 2;
    explicit PostProcessingRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;

    /// The folder button: a left click chooses a LUT file, a right click offers to show the current one.
    void browseLut(bool leftClick);
    /// "< Built-in": the first bundled LUT, which is not in log space.
    void useDefaultLut();
    LutFilesWidget& lutFiles();
};

} // namespace Tulmar::Vantor
