/*
 * Keeps the contents and selection of a list box in memory and answers its LB_ messages from
 * there. listBoxProc attaches a ListBox to the window at WM_CREATE and sends later list box
 * messages through handle. The selection lives in one of two places, current for a
 * single-selection box and the selected flags of the items otherwise, so code that reads or
 * changes it asks the style first. Messages change the selection silently;
 * WinApiStandIn_clickListBoxItem plays the user's click and is what notifies the parent.
 */
#include "WindowTable.h"

#include <algorithm>

namespace WinApiUi {
namespace {

struct ListBoxItem {
    std::wstring text;
    LPARAM data = 0;
    bool selected = false;
};

struct ListBox : ControlData {
    std::vector<ListBoxItem> items;
    int current = LB_ERR; // the selection of a single-selection box
    int caret = 0;        // the focused item of a multiple-selection box
    DWORD style = 0;

    bool multiple() const { return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
    // WPARAM is unsigned, so a negative index arrives as a huge number and fails this one
    // comparison.
    bool valid(const WPARAM index) const { return index < items.size(); }
    int count() const { return int(items.size()); }
};

// Returns the index the item ended up at. An index of -1 appends, and sortable lets LBS_SORT
// override the index.
LRESULT insertItem(ListBox& box, const int index, const LPCWSTR text, const bool sortable) {
    ListBoxItem item{text ? text : L"", 0, false};
    int at = index == -1 ? box.count() : index;
    if (sortable && (box.style & LBS_SORT)) {
        // upper_bound places a new item after those that compare equal: adding "APPLE" to "Apple",
        // "banana" gives index 1.
        at = int(
            std::upper_bound(box.items.begin(), box.items.end(), item,
                             [](const ListBoxItem& a, const ListBoxItem& b) { return lessNoCase(a.text, b.text); }) -
            box.items.begin());
    }
    if (at < 0 || at > box.count()) {
        return LB_ERR;
    }
    box.items.insert(box.items.begin() + at, std::move(item));
    // Keeps the selection on the same item: with current 2, an insertion at 1 moves it to 3.
    if (box.current != LB_ERR && box.current >= at) {
        ++box.current;
    }
    return at;
}

LRESULT deleteItem(ListBox& box, const WPARAM index) {
    if (!box.valid(index)) {
        return LB_ERR;
    }
    box.items.erase(box.items.begin() + int(index));
    // Deleting the selected item leaves nothing selected; deleting an earlier one shifts the index
    // down with its item.
    if (box.current == int(index)) {
        box.current = LB_ERR;
    } else if (box.current > int(index)) {
        --box.current;
    }
    // The inner max keeps the upper bound at 0 for an emptied list, because std::clamp needs
    // bounds in order.
    box.caret = std::clamp(box.caret, 0, std::max(box.count() - 1, 0));
    return box.count();
}

LRESULT setSelected(ListBox& box, const bool selected, const LPARAM index) {
    // The -1 that means every item has to be tested before the index is converted to unsigned,
    // where it would count as out of range.
    if (!box.multiple() || (index != -1 && !box.valid(WPARAM(index)))) {
        return LB_ERR;
    }
    if (index == -1) {
        for (ListBoxItem& item : box.items) {
            item.selected = selected;
        }
    } else {
        box.items[size_t(index)].selected = selected;
        box.caret = int(index);
    }
    return LB_OKAY;
}

// Writes the selected indices in ascending order, stops at capacity and returns how many were
// written. A null buffer gives 0.
LRESULT selectedItems(const ListBox& box, const WPARAM capacity, int* indices) {
    if (!box.multiple()) {
        return LB_ERR;
    }
    WPARAM written = 0;
    for (int i = 0; i < box.count() && written < capacity && indices; ++i) {
        if (box.items[size_t(i)].selected) {
            indices[written++] = i;
        }
    }
    return LRESULT(written);
}

LRESULT handle(ListBox& box, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING:
        return insertItem(box, -1, LPCWSTR(lParam), true);
    case LB_INSERTSTRING:
        // The caller's position holds here even with LBS_SORT, and -1 appends.
        return insertItem(box, int(wParam), LPCWSTR(lParam), false);
    case LB_DELETESTRING:
        return deleteItem(box, wParam);
    case LB_RESETCONTENT:
        box.items.clear();
        box.current = LB_ERR;
        box.caret = 0;
        return TRUE;
    case LB_GETCOUNT:
        return box.count();
    case LB_SETSEL:
        return setSelected(box, wParam != 0, lParam);
    case LB_GETSEL:
        if (!box.valid(wParam)) {
            return LB_ERR;
        }
        return box.multiple() ? box.items[wParam].selected : box.current == int(wParam);
    case LB_GETSELCOUNT:
        return box.multiple() ? LRESULT(std::count_if(box.items.begin(), box.items.end(),
                                                      [](const ListBoxItem& item) { return item.selected; }))
                              : LB_ERR;
    case LB_GETSELITEMS:
        return selectedItems(box, wParam, reinterpret_cast<int*>(lParam));
    case LB_SETCURSEL:
        // Only for single-selection boxes; -1 clears the selection and answers LB_ERR, as Windows does.
        if (box.multiple()) {
            return LB_ERR;
        }
        // An index past the end clears the selection in the same way as -1.
        box.current = box.valid(wParam) ? int(wParam) : LB_ERR;
        return box.current;
    case LB_GETCURSEL:
        if (box.multiple()) {
            // A multiple-selection box answers its focused item, selected or not. The caret rests
            // at 0 in an empty box, so that case needs its own answer.
            return box.items.empty() ? LB_ERR : box.caret;
        }
        return box.current;
    case LB_GETTEXT:
        if (!box.valid(wParam) || !lParam) {
            return LB_ERR;
        }
        // The caller's buffer must hold LB_GETTEXTLEN + 1 units, as on Windows.
        return copyText(box.items[wParam].text, reinterpret_cast<LPWSTR>(lParam),
                        int(box.items[wParam].text.size()) + 1);
    case LB_GETTEXTLEN:
        return box.valid(wParam) ? LRESULT(box.items[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        // Stored data of -1 looks the same to the caller as LB_ERR.
        return box.valid(wParam) ? box.items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!box.valid(wParam)) {
            return LB_ERR;
        }
        box.items[wParam].data = lParam;
        return TRUE;
    default:
        return LB_ERR;
    }
}

} // namespace

LRESULT CALLBACK listBoxProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        auto box = std::make_unique<ListBox>();
        box->style = DWORD(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        attachControl(window, std::move(box));
        return 0;
    }
    const auto box = controlData<ListBox>(window);
    // Messages outside this range get the default handling, while those inside it that handle has
    // no case for answer LB_ERR.
    if (!box || message < LB_ADDSTRING || message > LB_SETITEMDATA) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handle(*box, message, wParam, lParam);
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_clickListBoxItem(const HWND listBox, const int index) {
    const auto box = controlData<ListBox>(listBox);
    if (!box || !box->valid(WPARAM(index))) {
        return FALSE;
    }
    // LBS_MULTIPLESEL is tested first, so a box with both styles toggles the clicked item instead
    // of selecting it alone.
    if (box->style & LBS_MULTIPLESEL) {
        box->items[size_t(index)].selected = !box->items[size_t(index)].selected;
    } else if (box->style & LBS_EXTENDEDSEL) {
        for (int i = 0; i < box->count(); ++i) {
            box->items[size_t(i)].selected = i == index;
        }
    } else {
        box->current = index;
    }
    box->caret = index;
    // Sent last, so a parent that queries the box from its handler sees the new selection.
    // Clicking an item that is already selected notifies too.
    if (box->style & LBS_NOTIFY) {
        sendCommandToParent(listBox, LBN_SELCHANGE);
    }
    return TRUE;
}
