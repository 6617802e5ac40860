#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/FilePathButton.h"
#include "VantorMaxUtils/Common/ExcludeListDlgProc.h"

namespace Tulmar::Vantor {

/// The main rollout "Vantor Light": the controls that do not apply to the shape or colour mode
/// greyed out, "Targeted" only once a node holds the light, the Kelvin colour preview, the light
/// lister button and the tooltips.
class LightMainProc : public DlgProcBase {
public:
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

/// "Nonphysical properties": the include/exclude list's buttons and the tooltips.
class LightFakesProc : public ExcludeListDlgProc {
public:
    LightFakesProc();

    void initTooltips(IParamMap2* map) override;
};

/// "IES": the profile's file button (browse on a click, clear on a right click), its name on the
/// button and its message below it, and the tooltip.
class LightIesProc : public DlgProcBase {
public:
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    FilePathButton mFileButton;
};

} // namespace Tulmar::Vantor
