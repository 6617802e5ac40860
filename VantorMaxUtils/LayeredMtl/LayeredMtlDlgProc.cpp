/*
 * Greys out the controls of switched-off layers on each paint and sets the tooltips of the two
 * weight columns. The layer switches are the only input, read from the block at the painted time
 * because they can be animated.
 */
#include "VantorMaxUtils/LayeredMtl/LayeredMtlDlgProc.h"

#include "VantorMaxUtils/LayeredMtl/LayeredMtl.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

using namespace LayeredMtlParam;

void LayeredMtlDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    const Tulmar::Detail::FunctionElapsedTime timing(u"Function call", u"Tulmar::Vantor::LayeredMtlDlgProc::onPaint");
    if (!pb) {
        return;
    }
    IParamMap2* map = pb->GetMap();
    for (int i = 0; i < LAYERED_MTL_LAYER_COUNT; ++i) {
        const LayerControls& layer = LAYER_CONTROLS[i];
        const bool on = pb->GetInt(layersOn, t, i) != 0;
        // The layer's own switch is left alone, so the user can turn the layer on again.
        setControlEnabled(layer.maskSwitch, on);
        setControlEnabled(layer.amountEdit, on);
        // Without a parameter map only the two button columns are skipped; the plain controls are
        // still updated.
        if (map) {
            map->Enable(layers, on ? TRUE : FALSE, i);
            map->Enable(mixmaps, on ? TRUE : FALSE, i);
        }
        setControlEnabled(layer.maskAmountEdit, on);
    }
}

void LayeredMtlDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(amounts,
                    u"Weight multiplier for the entire layer - decreasing it makes the layer gradually invisible.",
                    LAYERED_MTL_LAYER_COUNT);
    setParamTooltip(maskAmounts,
                    u"Weight multiplier for the mask texture - decreasing it replaces the mask texture gradually "
                    u"with uniform white.",
                    LAYERED_MTL_LAYER_COUNT);
}

} // namespace Tulmar::Vantor
