#pragma once

#include "gui/components/SettingsPanel.h"

#include <wx/scrolwin.h>

namespace Tulmar::Vantor::Wx {

/// A settings panel that scrolls in both directions, ten pixels per step.
class ScrolledSettingsPanel : public wxScrolled<SettingsPanel> {
public:
    ScrolledSettingsPanel(wxWindow* parent, Settings* settings);
};

} // namespace Tulmar::Vantor::Wx
