/*
 * Makes a borderless child window with tab traversal between its controls and keeps a plain
 * pointer to the settings.
 */
#include "gui/components/SettingsPanel.h"

namespace Tulmar::Vantor::Wx {

SettingsPanel::SettingsPanel(wxWindow* parent, Settings* settings)
    : PassToMainThreadMixin<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL | wxBORDER_NONE)
    , mSettings(settings) {}

SettingsPanel::~SettingsPanel() = default;

} // namespace Tulmar::Vantor::Wx
