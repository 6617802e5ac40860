#pragma once

#include "tulmarwx/Skin.h"

#include <wx/aui/framemanager.h>

namespace Tulmar::Vantor::Wx {

/// Sent, as a `wxAuiManagerEvent` naming the manager and the pane, to the managed window whenever a pane was docked
/// somewhere new or became a floating window, so the owner can lay out its panels again.
extern const wxEventTypeTag<wxAuiManagerEvent> paneLayoutChangedEventType;

/// The editor's docking manager: skinned pane art (floating panes keep it) and a layout-changed event.
class AuiManager : public wxAuiManager, public Tulmar::Wx::ISkinnable {
public:
    explicit AuiManager(wxWindow* managedWindow);

    void applySkin(const Tulmar::Wx::GuiSkin& skin) override;

    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;

protected:
    bool ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& newPosition) override;

private:
    void sendPaneLayoutChanged(const wxAuiPaneInfo& pane);
};

} // namespace Tulmar::Vantor::Wx
