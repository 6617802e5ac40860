#pragma once

#include "tulmarwx/Skin.h"

#include <wx/aui/auibook.h>

namespace Tulmar::Vantor::Wx {

/// The editor's tabbed notebook, drawn with `AuiTabArt`; the skin gives the strip and inactive tabs the panel
/// colour and the selected tab the accent.
class AuiNotebook : public wxAuiNotebook, public Tulmar::Wx::ISkinnable {
public:
    AuiNotebook(wxWindow* parent, long style);

    void applySkin(const Tulmar::Wx::GuiSkin& skin) override;
};

} // namespace Tulmar::Vantor::Wx
