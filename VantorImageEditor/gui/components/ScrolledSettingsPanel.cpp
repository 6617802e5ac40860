/*
 * Builds the panel in two steps: the base is default-constructed, then `Create` makes the window
 * with both scroll directions enabled.
 */
#include "gui/components/ScrolledSettingsPanel.h"

namespace Tulmar::Vantor::Wx {

ScrolledSettingsPanel::ScrolledSettingsPanel(wxWindow* parent, Settings* settings) {
    mSettings = settings;
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    SetScrollRate(10, 10);
}

} // namespace Tulmar::Vantor::Wx
