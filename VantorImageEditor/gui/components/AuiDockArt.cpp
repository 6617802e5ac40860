#include "gui/components/AuiDockArt.h"

#include "tulmarwx/Convert.h"

namespace Tulmar::Vantor::Wx {

AuiDockArt::AuiDockArt(const Tulmar::Wx::GuiSkin& skin) {
    const wxColour panel = Tulmar::Wx::toWxColour(skin[2]);
    SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, panel);
    SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    // Setting the gripper colour derives the gripper pens from it: the dark ones are set after it.
    SetColour(wxAUI_DOCKART_GRIPPER_COLOUR, panel);
    m_gripperPen1 = wxPen(wxColour(37, 37, 37), 1, wxPENSTYLE_SOLID);
    m_gripperPen2 = wxPen(wxColour(37, 37, 37), 1, wxPENSTYLE_SOLID);
    m_gripperPen3 = wxPen(wxColour(54, 54, 54), 1, wxPENSTYLE_SOLID);
}

AuiDockArt::~AuiDockArt() = default;

} // namespace Tulmar::Vantor::Wx
