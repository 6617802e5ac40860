// The renderer's calls that make its Render Setup page and tell it of changed properties. An object of their own,
// apart from the dialog class and the other entries, so that a program may bring its own versions of these two.

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/settings/VantorRendParamDlg.h"

namespace Tulmar::Vantor {

RendParamDlg* createRenderSetupDialog(IRendParams* const params, const BOOL progressive, VantorMax& renderer) {
    return new VantorRendParamDlg(renderer, params, progressive != FALSE);
}

void renderSetupPropertyChanged(RendParamDlg& dialog, const i32 id) {
    if (auto* const page = dynamic_cast<VantorRendParamDlg*>(&dialog)) {
        page->onPropertyChanged(id);
    }
}

} // namespace Tulmar::Vantor
