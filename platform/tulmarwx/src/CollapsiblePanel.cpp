/*
 * Shows a titled header above a content window that can be folded away. The arrow button flips the
 * state through setCollapsed(), which swaps the arrow, shows or hides the content, lays out this
 * panel and its parent again, and then posts an event for listeners. The constructor builds the
 * folded look, with the arrow and the hidden content agreeing.
 */
#include "tulmarwx/CollapsiblePanel.h"

#include "tulmarwx/Buttons.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/StaticText.h"

#include <wx/collpane.h>
#include <wx/sizer.h>

namespace Tulmar::Wx {

namespace {

String arrowLabel(const bool collapsed) {
    return collapsed ? String(u"\u25B8") : String(u"\u25BE");
}

} // namespace

CollapsiblePanel::CollapsiblePanel(wxWindow* parent, const GuiSkin& skin, const String& title, wxWindow* content,
                                   wxWindow* headerSwitch, const i32, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , mContent(content) {
    mArrow = new Button(
        this, skin, wxID_ANY, arrowLabel(true), wxBitmap(), wxBitmap(), [this] { setCollapsed(!mCollapsed); }, 0, true,
        DivoBorder::BORDER_ENABLED);
    mTitle = new StaticText(this, wxID_ANY, title);
    mLine = new StaticLine(this);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->SetMinSize(size);
    header->Add(mArrow, 0, wxALIGN_CENTER_VERTICAL);
    // The optional switch may come from another parent. wx expects the windows in a sizer to be
    // children of the window that owns the sizer, so it is reparented before it is added.
    if (headerSwitch) {
        headerSwitch->Reparent(this);
        header->Add(headerSwitch, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    }
    header->Add(mTitle, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(header, 0, wxEXPAND);
    column->Add(mLine, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
    if (mContent) {
        mContent->Reparent(this);
        mContent->Show(false);
        column->Add(mContent, 1, wxEXPAND);
    }
    SetSizer(column);
    applySkin(skin);
}

void CollapsiblePanel::setCollapsed(const bool collapsed) {
    // Nothing changes in this case, so no layout is done and no event is sent.
    if (collapsed == mCollapsed) {
        return;
    }
    mCollapsed = collapsed;
    mArrow->SetLabel(toWxString(arrowLabel(collapsed)));
    if (mContent) {
        mContent->Show(!collapsed);
    }
    Layout();
    if (GetParent()) {
        GetParent()->Layout();
    }
    // The event is queued, so listeners run after this call and find the new layout in place.
    wxPostEvent(this, wxCollapsiblePaneEvent(this, GetId(), collapsed));
}

void CollapsiblePanel::applySkin(const GuiSkin& skin) {
    SetBackgroundColour(toWxColour(skin[2]));
    SetForegroundColour(toWxColour(skin[0]));
    mTitle->SetForegroundColour(toWxColour(skin[0]));
    mLine->SetForegroundColour(toWxColour(skin[1]));
}

} // namespace Tulmar::Wx
