#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmarwx/Decorations.h"

#include <wx/combobox.h>
#include <wx/panel.h>

namespace Tulmar::Wx {

/// A read-only list to choose one item from, inside a panel that draws the library's border. A selection, from the
/// user or from `selectIndex` with notify, sends wxEVT_COMBOBOX from the inner list, whose handling calls the change
/// function with the item's id. Opening and closing the pop-up list call the window-event function with
/// POPUP_OPENED and POPUP_CLOSED.
class ComboBox : public wxPanel, public DivoBorder, public TooltipWindow {
public:
    struct Item {
        String label;
        i32 id = 0;
        /// Drawing style of the item (0 plain, 1 and 2 highlighted forms).
        i32 style = 0;
        friend bool operator==(const Item& a, const Item& b) = default;
    };
    enum WindowEvent : i32 { POPUP_OPENED = 0, POPUP_CLOSED = 1 };

    ComboBox(wxWindow* parent, wxWindowID id, i32 width, Function<void(i32)> onChange,
             Function<void(i32)> onWindowEvent, bool skinned = true);

    /// Replaces the items; nothing is selected afterwards and nobody is told.
    void setData(Stack<Item> items);
    i32 getCount() const { return mItems.size(); }
    const Item& item(i32 index) const { return mItems[index]; }

    /// Selects the item at `index`; an index outside the list changes nothing and tells nobody. With `notify` the
    /// event and the change function follow, also when the item was selected already.
    void selectIndex(i32 index, bool notify);
    /// The index of the selected item, or -1.
    i32 getSelectedIndex() const;
    Optional<i32> getSelectedId() const;

    wxComboBox* list() const { return mList; }
    bool isSkinned() const { return mSkinned; }

private:
    Stack<Item> mItems;
    Function<void(i32)> mOnChange;
    Function<void(i32)> mOnWindowEvent;
    wxComboBox* mList;
    bool mSkinned;
};

} // namespace Tulmar::Wx
