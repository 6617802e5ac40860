/*
 * Wraps a read-only wxComboBox whose rows stand for items with ids. mItems and the rows of the
 * list share one order, so a row index finds its item, and the callback receives the item's id
 * instead of the index. Selections made by the user and by selectIndex() with notify reach the
 * callback through the same event handler.
 */
#include "tulmarwx/ComboBox.h"

#include "tulmarwx/Convert.h"

#include <wx/sizer.h>

namespace Tulmar::Wx {

ComboBox::ComboBox(wxWindow* parent, const wxWindowID id, const i32 width, Function<void(i32)> onChange,
                   Function<void(i32)> onWindowEvent, const bool skinned)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(width, -1), wxTAB_TRAVERSAL | wxBORDER_NONE)
    , DivoBorder(BORDER_ENABLED)
    , TooltipWindow(this)
    , mOnChange(std::move(onChange))
    , mOnWindowEvent(std::move(onWindowEvent))
    , mSkinned(skinned) {
    mList =
        new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0, nullptr, wxCB_READONLY);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(mList, 1, wxEXPAND | wxALL, innerMargin() / 2);
    SetSizerAndFit(sizer);

    mList->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        const Optional<i32> id = getSelectedId();
        if (id && mOnChange) {
            mOnChange(*id);
        }
        event.Skip();
    });
    mList->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        if (mOnWindowEvent) {
            mOnWindowEvent(POPUP_OPENED);
        }
        event.Skip();
    });
    mList->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        if (mOnWindowEvent) {
            mOnWindowEvent(POPUP_CLOSED);
        }
        event.Skip();
    });
}

// Replaces the items and the rows together and leaves nothing selected. The change callback is not
// called, so a caller that wants a selection has to make one afterwards.
void ComboBox::setData(Stack<Item> items) {
    mItems = std::move(items);
    mList->Clear();
    for (const Item& item : mItems) {
        mList->Append(toWxString(item.label));
    }
    mList->SetSelection(wxNOT_FOUND);
}

// An index outside the items is ignored, without an event. With ids 10 and 20, selectIndex(1,
// true) selects the second row and calls the change callback with 20.
void ComboBox::selectIndex(const i32 index, const bool notify) {
    if (index < 0 || index >= mItems.size()) {
        return;
    }
    mList->SetSelection(index);
    if (notify) {
        // SetSelection() sends no event of its own, so one is built and handled at once.
        wxCommandEvent event(wxEVT_COMBOBOX, mList->GetId());
        event.SetEventObject(mList);
        event.SetInt(index);
        mList->ProcessWindowEvent(event);
    }
}

// Answers -1 when nothing is selected, which also covers wxNOT_FOUND from the list.
i32 ComboBox::getSelectedIndex() const {
    const int selected = mList->GetSelection();
    return selected >= 0 && selected < mItems.size() ? selected : -1;
}

Optional<i32> ComboBox::getSelectedId() const {
    const i32 index = getSelectedIndex();
    if (index < 0) {
        return std::nullopt;
    }
    return mItems[index].id;
}

} // namespace Tulmar::Wx
