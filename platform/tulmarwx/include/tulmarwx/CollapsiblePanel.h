#pragma once

#include "tulmar/core/String.h"
#include "tulmarwx/Skin.h"

#include <wx/panel.h>

namespace Tulmar::Wx {

class Button;
class StaticLine;
class StaticText;

/// A section with a header (expand arrow, title and an optional switch window) over a line and its content. It
/// starts collapsed. Every change of state, by the arrow or by `setCollapsed`, posts wxEVT_COLLAPSIBLEPANE_CHANGED
/// (a wxCollapsiblePaneEvent) to the panel; a call that keeps the state posts nothing.
class CollapsiblePanel : public wxPanel, public ISkinnable {
public:
    /// `content` and `headerSwitch` (may be null) become children of the panel.
    CollapsiblePanel(wxWindow* parent, const GuiSkin& skin, const String& title, wxWindow* content,
                     wxWindow* headerSwitch, i32 flags, const wxSize& size);

    bool isCollapsed() const { return mCollapsed; }
    void setCollapsed(bool collapsed);

    StaticLine* getLine() const { return mLine; }
    /// The header's expand arrow, which a user clicks.
    Button* getArrow() const { return mArrow; }
    wxWindow* getContent() const { return mContent; }
    void applySkin(const GuiSkin& skin) override;

private:
    wxWindow* mContent;
    Button* mArrow;
    StaticText* mTitle;
    StaticLine* mLine;
    bool mCollapsed = true;
};

} // namespace Tulmar::Wx
