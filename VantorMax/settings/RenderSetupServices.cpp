// The renderer's calls into its Render Setup page. Kept apart from the dialog class, so that a program may bring its
// own versions of these entries and still use the dialog.

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/VantorRendParamDlg.h"
#include "VantorMax/settings/dialogRollouts/MaxLightMixSetup.h"

namespace Tulmar::Vantor {

// The renderer may hold a page of another class (a program's own); such a page is left alone.

void updateRenderSetupVisibility(RendParamDlg& dialog) {
    if (auto* const page = dynamic_cast<VantorRendParamDlg*>(&dialog)) {
        page->updateVisibility();
    }
}

void updateAllRenderSetupRollouts(RendParamDlg& dialog) {
    if (auto* const page = dynamic_cast<VantorRendParamDlg*>(&dialog)) {
        page->updateAllRollouts();
    }
}

void showLightMixSetupDialog(VantorMax& renderer, const HWND parent) {
    launchLightMixSetup(renderer.getSettings(), parent);
}

void commitRenderSetupDialog() {
    Interface* const ip = GetCOREInterface();
    if (ip->RenderDialogOpen()) {
        ip->CommitRenderDialogParameters();
    }
}

} // namespace Tulmar::Vantor
