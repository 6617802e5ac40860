// The renderer's calls into its Render Setup page. Kept apart from the dialog class, so that a program may bring its
// own versions of these entries and still use the dialog.

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/settings/VantorRendParamDlg.h"

namespace Tulmar::Vantor {

RendParamDlg* createRenderSetupDialog(IRendParams* const params, const BOOL progressive, VantorMax& renderer) {
    return new VantorRendParamDlg(renderer, params, progressive != FALSE);
}

void renderSetupPropertyChanged(RendParamDlg& dialog, const i32 id) {
    static_cast<VantorRendParamDlg&>(dialog).onPropertyChanged(id);
}

void updateRenderSetupVisibility(RendParamDlg& dialog) {
    static_cast<VantorRendParamDlg&>(dialog).updateVisibility();
}

void updateAllRenderSetupRollouts(RendParamDlg& dialog) {
    static_cast<VantorRendParamDlg&>(dialog).updateAllRollouts();
}

void commitRenderSetupDialog() {
    Interface* const ip = GetCOREInterface();
    if (ip->RenderDialogOpen()) {
        ip->CommitRenderDialogParameters();
    }
}

} // namespace Tulmar::Vantor
