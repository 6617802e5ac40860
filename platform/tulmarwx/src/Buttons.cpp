/*
 * Push, toggle and drop-down buttons that report to a stored callback through wx events. The push
 * and toggle handlers run the callback if there is one, then skip the event so that other handlers
 * and the parents still receive it; code can send the same event by hand. The drop-down is a panel
 * of two push buttons: the wide one runs entry 0, the arrow offers the remaining entries in a
 * menu.
 */
#include "tulmarwx/Buttons.h"

#include "tulmarwx/Convert.h"

#include <wx/menu.h>
#include <wx/sizer.h>

namespace Tulmar::Wx {

Button::Button(wxWindow* parent, const GuiSkin& skin, const wxWindowID id, const String& label, const wxBitmap& bitmap,
               const wxBitmap& hoverBitmap, Function<void()> onClick, const i32 behaviour, const bool skinned,
               const u32 borderFlags)
    // Sized by the owner, so the native best size is what the label, bitmap and theme need, not a default width.
    : DimsWhenDisabled<wxButton>(parent, id, toWxString(label), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT)
    , DivoBorder(borderFlags)
    , TooltipWindow(this)
    , mBitmap(bitmap)
    , mHoverBitmap(hoverBitmap)
    , mOnClick(std::move(onClick))
    , mBehaviour(behaviour)
    , mSkinned(skinned) {
    setBitmaps(bitmap, hoverBitmap);
    if (mSkinned) {
        applySkin(skin);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (mOnClick) {
            mOnClick();
        }
        event.Skip();
    });
}

void Button::setBitmaps(const wxBitmap& bitmap, const wxBitmap& hoverBitmap) {
    mBitmap = bitmap;
    mHoverBitmap = hoverBitmap;
    // The normal bitmap goes first because wx expects it before a bitmap for another state.
    if (mBitmap.IsOk()) {
        SetBitmap(mBitmap);
    }
    if (mHoverBitmap.IsOk()) {
        SetBitmapCurrent(mHoverBitmap);
    }
}

// Dispatched synchronously, so the callback has finished when this returns.
void Button::click() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void Button::applySkin(const GuiSkin& skin) {
    // Background before text: a disabled button mixes its text colour with the current background,
    // e.g. channels 200 and 100 give 150.
    SetBackgroundColour(toWxColour(skin[2]));
    SetForegroundColour(toWxColour(skin[0]));
}

ToggleButton::ToggleButton(wxWindow* parent, const wxWindowID id, const String& label, Function<void(bool)> onChange)
    : wxToggleButton(parent, id, toWxString(label))
    , TooltipWindow(this)
    , mOnChange(std::move(onChange)) {
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
        if (mOnChange) {
            mOnChange(GetValue());
        }
        event.Skip();
    });
}

void ToggleButton::setValue(const bool pressed, const bool notify) {
    // wx sends no event for this call, so the callback runs only with `notify`, and then reads the
    // new state.
    SetValue(pressed);
    if (notify) {
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, GetId());
        event.SetEventObject(this);
        event.SetInt(pressed);
        ProcessWindowEvent(event);
    }
}

DropDownButton::DropDownButton(wxWindow* parent, const GuiSkin& skin, Stack<Entry> entries)
    : wxPanel(parent, wxID_ANY)
    , TooltipWindow(this)
    , mEntries(std::move(entries)) {
    const String mainLabel = mEntries.empty() ? String() : mEntries[0].label;
    mMain = new Button(
        this, skin, wxID_ANY, mainLabel, wxBitmap(), wxBitmap(), [this] { chooseEntry(0); }, 0, true,
        DivoBorder::BORDER_ENABLED);
    mArrow = new Button(
        this, skin, wxID_ANY, u"\u25BE", wxBitmap(), wxBitmap(), [this] { showMenu(); }, 0, true,
        DivoBorder::BORDER_ENABLED);
    mArrow->Enable(mEntries.size() > 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(mMain, 1, wxEXPAND);
    row->Add(mArrow, 0, wxEXPAND);
    SetSizerAndFit(row);
}

void DropDownButton::chooseEntry(const i32 index) {
    // With no entries the main button still asks for index 0, which ends here.
    if (index < 0 || index >= mEntries.size() || !mEntries[index].action) {
        return;
    }
    mEntries[index].action();
}

void DropDownButton::showMenu() {
    wxMenu menu;
    for (i32 i = 1; i < mEntries.size(); ++i) {
        // The id carries the index: entry 2 becomes wxID_HIGHEST + 2, and the subtraction below
        // gives 2 back.
        menu.Append(wxID_HIGHEST + i, toWxString(mEntries[i].label));
    }
    // Blocks until the menu closes; wxID_NONE means it was dismissed without a choice.
    const int chosen = GetPopupMenuSelectionFromUser(menu, mArrow->GetPosition());
    if (chosen != wxID_NONE) {
        chooseEntry(chosen - wxID_HIGHEST);
    }
}

} // namespace Tulmar::Wx
