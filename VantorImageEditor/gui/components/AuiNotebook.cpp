/*
 * Dresses the notebook in its own tab art, at construction and again for a skin.
 */
#include "gui/components/AuiNotebook.h"

#include "gui/components/AuiTabArt.h"
#include "tulmarwx/Convert.h"

#include <wx/aui/dockart.h>

namespace Tulmar::Vantor::Wx {

AuiNotebook::AuiNotebook(wxWindow* parent, const long style)
    : wxAuiNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style) {
    m_mgr.GetArtProvider()->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    SetArtProvider(new AuiTabArt());
}

void AuiNotebook::applySkin(const Tulmar::Wx::GuiSkin& skin) {
    // The notebook clones the provider for its tab strips, so the colours have to be set before it
    // is handed over.
    auto* art = new AuiTabArt();
    art->SetColour(Tulmar::Wx::toWxColour(skin[2]));
    art->SetActiveColour(Tulmar::Wx::toWxColour(skin[5]));
    SetArtProvider(art);
}

} // namespace Tulmar::Vantor::Wx
