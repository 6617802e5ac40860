/*
 * Keeps pane art and layout notices consistent across docking. Both a finished dock and a new
 * floating frame end in one event, which the managed window handles before the docking call
 * returns. Art is passed as a fresh object because a manager owns its provider and deletes the old
 * one when it is replaced.
 */
#include "gui/components/AuiManager.h"

#include "gui/components/AuiDockArt.h"
#include "tulmarwx/Convert.h"

#include <wx/aui/floatpane.h>

namespace Tulmar::Vantor::Wx {

const wxEventTypeTag<wxAuiManagerEvent> paneLayoutChangedEventType(wxNewEventType());

namespace {

/// The docking manager's own name for the pane that shows where a dragged pane would go.
const wxString HINT_PANE_NAME = "__HINT__";

/// How opaque the docking hint gets, out of 255.
constexpr wxByte HINT_FADE_MAX = 96;

} // namespace

AuiManager::AuiManager(wxWindow* managedWindow)
    : wxAuiManager(managedWindow, wxAUI_MGR_DEFAULT) {
    SetArtProvider(new AuiDockArt());
}

void AuiManager::applySkin(const Tulmar::Wx::GuiSkin& skin) {
    SetArtProvider(new AuiDockArt(skin));
    if (m_hintWnd) {
        m_hintWnd->SetBackgroundColour(Tulmar::Wx::toWxColour(skin[5]));
    }
    m_hintFadeMax = HINT_FADE_MAX;
}

wxAuiFloatingFrame* AuiManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    // A floating frame has a manager of its own, which would draw with the default art. It gets a
    // copy, since two managers sharing one provider would both delete it.
    if (wxAuiManager* own = wxAuiManager::GetManager(frame); own && own != this) {
        if (const auto* art = dynamic_cast<const AuiDockArt*>(GetArtProvider())) {
            own->SetArtProvider(new AuiDockArt(*art));
        }
    }
    sendPaneLayoutChanged(pane);
    return frame;
}

bool AuiManager::ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& newPosition) {
    const bool docked = wxAuiManager::ProcessDockResult(target, newPosition);
    // During a drag the base also docks a trial pane under the hint name; without this test those
    // trials would be announced as real layout changes.
    if (docked && !target.IsFloating() && target.name != HINT_PANE_NAME) {
        sendPaneLayoutChanged(target);
    }
    return docked;
}

void AuiManager::sendPaneLayoutChanged(const wxAuiPaneInfo& pane) {
    wxAuiManagerEvent event(paneLayoutChangedEventType);
    event.SetManager(this);
    // The event carries a pointer to the caller's pane, not a copy, so handlers should not keep
    // it.
    event.SetPane(const_cast<wxAuiPaneInfo*>(&pane));
    GetManagedWindow()->GetEventHandler()->ProcessEvent(event);
}

} // namespace Tulmar::Vantor::Wx
