#pragma once

#include "VantorMaxShared/DlgProcBase.h"

namespace Tulmar::Vantor {

/// The procedure of the layered material's rollout: each layer's controls follow its switch, and
/// the amounts have tooltips.
class LayeredMtlDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

/// The control ids of one layer in the rollout.
struct LayerControls {
    int layerSwitch;
    int maskSwitch;
    int amountEdit;
    int maskAmountEdit;
    int mtlButton;
    int maskButton;
};
inline constexpr LayerControls LAYER_CONTROLS[] = {
    {6395, 6381, 6017, 6055, 6016, 6019}, {6398, 6383, 6020, 6057, 6022, 6023}, {6401, 6385, 6024, 6059, 6026, 6027},
    {6403, 6388, 6028, 6061, 6030, 6031}, {6405, 6392, 6032, 6063, 6034, 6035}, {6407, 6409, 6036, 6065, 6038, 6039},
    {6411, 6414, 6040, 6067, 6042, 6043}, {6417, 6420, 6044, 6069, 6046, 6047}, {6423, 6426, 6048, 6071, 6050, 6051},
    {6429, 6431, 6052, 6074, 6054, 6073},
};

} // namespace Tulmar::Vantor
