#pragma once

#include "base/core/Settings.h"
#include "gui/components/PassToMainThreadMixin.h"

#include <wx/panel.h>

namespace Tulmar::Vantor::Wx {

/// A side panel that edits the editor's shared settings. The store outlives every panel and is not owned.
class SettingsPanel : public PassToMainThreadMixin<wxPanel> {
public:
    SettingsPanel(wxWindow* parent, Settings* settings);
    ~SettingsPanel() override;

    Settings* settings() const { return mSettings; }

protected:
    /// For a panel whose window a scroll helper creates later (`Create`); the derived panel sets the store.
    SettingsPanel() = default;

    Settings* mSettings = nullptr;
};

} // namespace Tulmar::Vantor::Wx
