#pragma once

#include "VantorMaxUtils/Common/ExcludeListDlgProc.h"

namespace Tulmar::Vantor {

/// The sun's rollout "Vantor Sun": the controls of the colour mode and the light-mix bake, the
/// Kelvin colour preview, the include/exclude list, "Targeted" only for a sun the daylight system
/// does not place, the button that installs a sky environment linked to the sun, and the tooltips.
class SunProc : public ExcludeListDlgProc {
public:
    SunProc();

    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    /// Puts a new sky map linked to the sun into the renderer's chosen environment slot, after the
    /// user agreed to replace the map that is there.
    void addSkyEnvironment(IParamBlock2* pb, HWND hwnd);
    void releaseButtons();

    ICustButton* mAddSkyButton = nullptr;
    MSTR mAddSkyCaption;
};

} // namespace Tulmar::Vantor
