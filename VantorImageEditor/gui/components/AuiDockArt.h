#pragma once

#include "tulmarwx/Skin.h"

// The dock art needs the manager's pane description declared first.
#include <wx/aui/framemanager.h>

#include <wx/aui/dockart.h>

namespace Tulmar::Vantor::Wx {

/// The editor's pane art: the skin's panel colour behind panes and grippers, no pane borders, dark gripper lines.
class AuiDockArt : public wxAuiDefaultDockArt {
public:
    /// The plain wx look, before a skin is applied.
    AuiDockArt() = default;
    explicit AuiDockArt(const Tulmar::Wx::GuiSkin& skin);
    AuiDockArt(const AuiDockArt&) = default;
    ~AuiDockArt() override;
};

} // namespace Tulmar::Vantor::Wx
