#include "tulmarwx/Skin.h"

#include "tulmarwx/Convert.h"
#include "tulmarwx/PixelProbe.h"

#include <wx/scrolbar.h>
#include <wx/window.h>

namespace Tulmar::Wx {

void applySkinRecursive(wxWindow* window, const GuiSkin& skin) {
    if (!window || dynamic_cast<wxScrollBar*>(window) || dynamic_cast<PixelProbe*>(window)) {
        return;
    }
    if (auto* skinnable = dynamic_cast<ISkinnable*>(window)) {
        skinnable->applySkin(skin);
    } else {
        window->SetBackgroundColour(toWxColour(skin[2]));
        window->SetForegroundColour(toWxColour(skin[0]));
    }
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel()) {
            applySkinRecursive(child, skin);
        }
    }
}

} // namespace Tulmar::Wx
