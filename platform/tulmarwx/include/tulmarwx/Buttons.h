#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmarwx/Decorations.h"
#include "tulmarwx/DimsWhenDisabled.h"
#include "tulmarwx/Skin.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

namespace Tulmar::Wx {

/// A push button with an optional bitmap (and a second one shown while the pointer is over it). A click, from the user
/// or from `click`, sends wxEVT_BUTTON, whose handling calls the click function; the event then goes on to the parents.
class Button : public DimsWhenDisabled<wxButton>, public DivoBorder, public TooltipWindow, public ISkinnable {
public:
    Button(wxWindow* parent, const GuiSkin& skin, wxWindowID id, const String& label, const wxBitmap& bitmap,
           const wxBitmap& hoverBitmap, Function<void()> onClick, i32 behaviour, bool skinned, u32 borderFlags);

    void setOnClick(Function<void()> onClick) { mOnClick = std::move(onClick); }
    /// What a user's click does.
    void click();

    /// Replaces both bitmaps; an invalid one is left off the button.
    void setBitmaps(const wxBitmap& bitmap, const wxBitmap& hoverBitmap);
    const wxBitmap& bitmap() const { return mBitmap; }
    const wxBitmap& hoverBitmap() const { return mHoverBitmap; }
    i32 behaviour() const { return mBehaviour; }

    void applySkin(const GuiSkin& skin) override;

private:
    wxBitmap mBitmap;
    wxBitmap mHoverBitmap;
    Function<void()> mOnClick;
    i32 mBehaviour;
    bool mSkinned;
};

/// A button that stays pressed ("Pick"). Toggling sends wxEVT_TOGGLEBUTTON, whose handling calls the change function.
class ToggleButton : public wxToggleButton, public TooltipWindow {
public:
    ToggleButton(wxWindow* parent, wxWindowID id, const String& label, Function<void(bool)> onChange);

    bool getValue() const { return GetValue(); }
    /// With `notify`, does what a user's toggle does: the event and the change function, also when the state is the
    /// same as before. Without it, only the state changes.
    void setValue(bool pressed, bool notify);

private:
    Function<void(bool)> mOnChange;
};

/// A button with a main action and a menu of further entries behind its arrow ("Reset" / "Reset All").
class DropDownButton : public wxPanel, public TooltipWindow {
public:
    struct Entry {
        String label;
        Function<void()> action;
    };

    /// `entries[0]` is the main action, shown on the button; the others are in the arrow's menu.
    DropDownButton(wxWindow* parent, const GuiSkin& skin, Stack<Entry> entries);

    i32 entryCount() const { return mEntries.size(); }
    const String& entryLabel(i32 index) const { return mEntries[index].label; }
    /// Runs the entry's action, as choosing it does; an index outside the entries does nothing.
    void chooseEntry(i32 index);

private:
    void showMenu();

    Stack<Entry> mEntries;
    Button* mMain;
    Button* mArrow;
};

} // namespace Tulmar::Wx
