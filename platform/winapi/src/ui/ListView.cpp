/*
 * Keeps the columns, rows and label edit of a list view in memory and answers its LVM_ messages
 * from there. listViewProc attaches a ListView at WM_CREATE and passes list view messages to
 * handle, which shares its helpers with the functions that play user input. Selection, focus and
 * check box clicks go through setStates, which notifies the parent after updating the rows. Parent
 * handlers run inside these calls and may change the list, so row references and indices must not
 * be relied on across a notification.
 */
#include "WindowTable.h"

#include <algorithm>

namespace WinApiUi {
namespace {

// The state image index sits in bits 12 to 15 of an item's state, so unchecked is 0x1000 and
// checked is 0x2000, apart from the selection and focus bits.
constexpr UINT CHECK_UNCHECKED = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT CHECK_CHECKED = INDEXTOSTATEIMAGEMASK(2);

struct Column {
    std::wstring text;
    int width = 0;
    int format = 0;
};

// A row holds only as many texts as were set, so texts can be shorter than the list of columns.
struct Row {
    std::vector<std::wstring> texts; // [0] the label, then the sub-items
    UINT state = 0;
    LPARAM param = 0;
    int image = 0;

    const std::wstring& text(const size_t subItem) const {
        // A static string, because the function returns a reference that must outlive the call.
        static const std::wstring empty;
        return subItem < texts.size() ? texts[subItem] : empty;
    }
    // Grows the row on demand: setting sub-item 3 on a row with only a label leaves sub-items 1
    // and 2 empty. A null text stores an empty string.
    void setText(const size_t subItem, const LPCWSTR text) {
        if (texts.size() <= subItem) {
            texts.resize(subItem + 1);
        }
        texts[subItem] = text ? text : L"";
    }
};

struct ListView : ControlData {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD style = 0;
    DWORD extendedStyle = 0;
    // The row being edited, or -1. Insertions and deletions before that row must move this index
    // along with it.
    int editItem = -1;
    HWND editControl = nullptr;

    bool valid(const WPARAM item) const { return item < rows.size(); }
    int count() const { return int(rows.size()); }
    // Sub-item 0 is accepted even without columns, since the label exists anyway. The sign is
    // tested before the conversion to size_t.
    bool subItemValid(const int subItem) const {
        return subItem >= 0 && size_t(subItem) < std::max<size_t>(columns.size(), 1);
    }
};

/// Sets (state & mask) on one row or, for item -1, on every row, keeps the selection single for LVS_SINGLESEL
/// and the focus on one row, then tells the parent about each row that changed. The rows are all updated before
/// the first notification, so a handler that reads or edits the list sees the final state.
BOOL setStates(const HWND window, ListView& view, const int item, const UINT state, const UINT mask) {
    if (item != -1 && !view.valid(WPARAM(item))) {
        return FALSE;
    }
    // The new states are worked out in a copy first, so that the old and new values can be
    // compared row by row below.
    std::vector<UINT> states;
    for (const Row& row : view.rows) {
        states.push_back(row.state);
    }
    // Other rows lose their selection only when this call selects something; clearing or changing
    // other bits leaves them alone.
    const bool exclusiveSelect = (view.style & LVS_SINGLESEL) && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED);
    const bool exclusiveFocus = (mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED);
    for (int i = 0; i < view.count(); ++i) {
        if (item == -1 || i == item) {
            // Only the bits in mask change: state 3 (focused and selected) with mask 2 and state 0
            // becomes 1, still focused.
            states[size_t(i)] = (states[size_t(i)] & ~mask) | (state & mask);
        } else {
            states[size_t(i)] &=
                ~((exclusiveSelect ? UINT(LVIS_SELECTED) : 0) | (exclusiveFocus ? UINT(LVIS_FOCUSED) : 0));
        }
    }
    std::vector<NMLISTVIEW> changes;
    for (int i = 0; i < view.count(); ++i) {
        Row& row = view.rows[size_t(i)];
        // A row whose state stays the same produces no notification, so repeating a call is
        // silent.
        if (row.state != states[size_t(i)]) {
            // Built before row.state is overwritten, because the record carries both the new and
            // the old state.
            changes.push_back(NMLISTVIEW{NMHDR{nullptr, 0, LVN_ITEMCHANGED}, i, 0, states[size_t(i)], row.state,
                                         LVIF_STATE, POINT{0, 0}, row.param});
            row.state = states[size_t(i)];
        }
    }
    // The records are copies, so a handler that deletes rows does not disturb this loop.
    for (NMLISTVIEW& change : changes) {
        sendNotifyToParent(window, change.hdr);
    }
    return TRUE;
}

// Fills only the fields that the caller's mask asks for. The caller must have checked iItem and
// iSubItem already. State, data and image belong to the whole row, whichever sub-item is asked
// for.
void readItem(const ListView& view, LVITEMW& item) {
    const Row& row = view.rows[size_t(item.iItem)];
    if (item.mask & LVIF_TEXT) {
        copyText(row.text(size_t(item.iSubItem)), item.pszText, item.cchTextMax);
    }
    if (item.mask & LVIF_STATE) {
        item.state = row.state & item.stateMask;
    }
    if (item.mask & LVIF_PARAM) {
        item.lParam = row.param;
    }
    if (item.mask & LVIF_IMAGE) {
        item.iImage = row.image;
    }
}

// Returns the index of the new row, or -1 when the item is null, has a negative index or names a
// sub-item; sub-item texts are set afterwards.
LRESULT insertItem(const HWND window, ListView& view, const LVITEMW* item) {
    if (!item || item->iSubItem != 0 || item->iItem < 0) {
        return -1;
    }
    // An index past the end appends: 1000 in a list of three rows gives 3.
    const int at = std::min(item->iItem, view.count());
    Row row;
    row.setText(0, (item->mask & LVIF_TEXT) ? item->pszText : nullptr);
    row.param = (item->mask & LVIF_PARAM) ? item->lParam : 0;
    row.image = (item->mask & LVIF_IMAGE) ? item->iImage : 0;
    row.state = (view.extendedStyle & LVS_EX_CHECKBOXES) ? CHECK_UNCHECKED : 0;
    const UINT state = (item->mask & LVIF_STATE) ? item->state & item->stateMask : 0;
    const UINT mask = (item->mask & LVIF_STATE) ? item->stateMask : 0;
    // Image bits are set before the row is inserted and so without a notification. With check
    // boxes on, a row starts at 0x1000; a given state of 0x2000 replaces that only if stateMask
    // covers the image bits.
    row.state = (row.state & ~(mask & LVIS_STATEIMAGEMASK)) | (state & LVIS_STATEIMAGEMASK);
    view.rows.insert(view.rows.begin() + at, std::move(row));
    // The edited row moves down when the new one lands at or before it. With no edit open, -1 is
    // below any valid position.
    if (view.editItem >= at) {
        ++view.editItem;
    }
    const UINT otherStates = mask & ~UINT(LVIS_STATEIMAGEMASK);
    // Selection and focus wait until the row is in the list, so that setStates can take them away
    // from other rows and notify the parent.
    if (otherStates) {
        setStates(window, view, at, state, otherStates);
    }
    return at;
}

// Applies the parts named in the mask. Data and image are stored for the row even when iSubItem
// names a sub-item.
BOOL setItem(const HWND window, ListView& view, const LVITEMW* item) {
    if (!item || !view.valid(WPARAM(item->iItem)) || !view.subItemValid(item->iSubItem)) {
        return FALSE;
    }
    Row& row = view.rows[size_t(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        row.setText(size_t(item->iSubItem), item->pszText);
    }
    if (item->mask & LVIF_PARAM) {
        row.param = item->lParam;
    }
    if (item->mask & LVIF_IMAGE) {
        row.image = item->iImage;
    }
    // State comes last because its notifications may let the parent change the rows, after which
    // the row reference could dangle.
    if (item->mask & LVIF_STATE) {
        setStates(window, view, item->iItem, item->state, item->stateMask);
    }
    return TRUE;
}

// Closes an open edit without storing its text or telling the parent; does no harm when none is
// open.
void endEditControl(ListView& view) {
    if (view.editControl) {
        const HWND edit = view.editControl;
        // Cleared before DestroyWindow, so code that runs during the destruction no longer finds
        // the control.
        view.editControl = nullptr;
        DestroyWindow(edit);
    }
    view.editItem = -1;
}

// Returns the edit control, or 0 when the row is invalid or the parent refuses. An edit already
// open is ended first, even if the new one then fails.
LRESULT beginEdit(const HWND window, ListView& view, const WPARAM item) {
    endEditControl(view);
    if (!view.valid(item)) {
        return 0;
    }
    NMLVDISPINFOW info{};
    info.hdr.code = LVN_BEGINLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = int(item);
    // The parent gets a pointer to a copy, so writing through it cannot alter the stored label.
    std::wstring text = view.rows[item].text(0);
    info.item.pszText = text.data();
    info.item.cchTextMax = int(text.size());
    if (sendNotifyToParent(window, info.hdr)) {
        return 0; // the parent refused the edit
    }
    view.editItem = int(item);
    // The edit control is a child of the list, created with zero size and holding the label as its
    // text.
    view.editControl = CreateWindowExW(0, WC_EDITW, view.rows[item].text(0).c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                       window, nullptr, nullptr, nullptr);
    return LRESULT(view.editControl);
}

LRESULT deleteItem(ListView& view, const WPARAM item) {
    if (!view.valid(item)) {
        return FALSE;
    }
    // Deleting the edited row ends the edit; deleting an earlier one shifts the index, so an edit
    // on row 4 continues on row 3 after row 1 goes.
    if (view.editItem == int(item)) {
        endEditControl(view);
    } else if (view.editItem > int(item)) {
        --view.editItem;
    }
    view.rows.erase(view.rows.begin() + int(item));
    return TRUE;
}

// The search starts after start, so -1 begins at row 0, and it does not wrap. With rows 2 and 5
// selected, LVNI_SELECTED gives 2 from -1, then 5, then -1.
LRESULT nextItem(const ListView& view, const int start, const UINT flags) {
    const UINT wanted =
        ((flags & LVNI_SELECTED) ? UINT(LVIS_SELECTED) : 0) | ((flags & LVNI_FOCUSED) ? UINT(LVIS_FOCUSED) : 0);
    for (int i = std::max(start + 1, 0); i < view.count(); ++i) {
        // A row needs all wanted bits. With neither flag given wanted is 0 and the next row
        // matches whatever its state.
        if ((view.rows[size_t(i)].state & wanted) == wanted) {
            return i;
        }
    }
    return -1;
}

LRESULT handleColumns(ListView& view, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    LVCOLUMNW* column = reinterpret_cast<LVCOLUMNW*>(lParam);
    const bool valid = wParam < view.columns.size();
    switch (message) {
    case LVM_INSERTCOLUMNW: {
        if (!column) {
            return -1;
        }
        // A position past the last column appends.
        const size_t at = std::min(wParam, view.columns.size());
        view.columns.insert(view.columns.begin() + int(at),
                            Column{(column->mask & LVCF_TEXT) && column->pszText ? column->pszText : L"",
                                   (column->mask & LVCF_WIDTH) ? column->cx : 0,
                                   (column->mask & LVCF_FMT) ? column->fmt : 0});
        return LRESULT(at);
    }
    case LVM_GETCOLUMNW:
        if (!valid || !column) {
            return FALSE;
        }
        if (column->mask & LVCF_TEXT) {
            copyText(view.columns[wParam].text, column->pszText, column->cchTextMax);
        }
        if (column->mask & LVCF_WIDTH) {
            column->cx = view.columns[wParam].width;
        }
        if (column->mask & LVCF_FMT) {
            column->fmt = view.columns[wParam].format;
        }
        if (column->mask & LVCF_SUBITEM) {
            column->iSubItem = int(wParam);
        }
        return TRUE;
    case LVM_DELETECOLUMN:
        if (!valid) {
            return FALSE;
        }
        view.columns.erase(view.columns.begin() + int(wParam));
        // The column's text goes from each row too, so later sub-items stay under their columns.
        // Rows too short to have that text are skipped. Deleting column 0 turns the next text into
        // the label.
        for (Row& row : view.rows) {
            if (wParam < row.texts.size()) {
                row.texts.erase(row.texts.begin() + int(wParam));
            }
        }
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return valid ? view.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (!valid) {
            return FALSE;
        }
        // The low word is read as a signed 16-bit width, so 0xFFFF is stored as -1.
        view.columns[wParam].width = int(short(LOWORD(lParam)));
        return TRUE;
    default:
        return 0;
    }
}

LRESULT handle(const HWND window, ListView& view, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    // Meaningful only for messages that carry an LVITEMW; for the others lParam is something else
    // and this pointer must not be followed.
    LVITEMW* item = reinterpret_cast<LVITEMW*>(lParam);
    switch (message) {
    case LVM_INSERTCOLUMNW:
    case LVM_GETCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
        return handleColumns(view, message, wParam, lParam);
    case LVM_GETITEMCOUNT:
        return view.count();
    case LVM_INSERTITEMW:
        return insertItem(window, view, item);
    case LVM_SETITEMW:
        return setItem(window, view, item);
    case LVM_GETITEMW:
        if (!item || !view.valid(WPARAM(item->iItem)) || !view.subItemValid(item->iSubItem)) {
            return FALSE;
        }
        readItem(view, *item);
        return TRUE;
    case LVM_SETITEMTEXTW:
        // The text messages take the row from wParam and only the sub-item from the structure; its
        // iItem is ignored.
        if (!item || !view.valid(wParam) || !view.subItemValid(item->iSubItem)) {
            return FALSE;
        }
        view.rows[wParam].setText(size_t(item->iSubItem), item->pszText);
        return TRUE;
    case LVM_GETITEMTEXTW:
        if (!item || !view.valid(wParam) || !view.subItemValid(item->iSubItem)) {
            return 0;
        }
        return copyText(view.rows[wParam].text(size_t(item->iSubItem)), item->pszText, item->cchTextMax);
    case LVM_SETITEMSTATE:
        // A wParam of -1 reaches setStates as item -1 and so changes every row.
        return item ? setStates(window, view, int(LONG_PTR(wParam)), item->state, item->stateMask) : FALSE;
    case LVM_GETITEMSTATE:
        return view.valid(wParam) ? LRESULT(view.rows[wParam].state & UINT(lParam)) : 0;
    case LVM_GETNEXTITEM:
        return nextItem(view, int(LONG_PTR(wParam)), UINT(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(view.rows.begin(), view.rows.end(),
                             [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; });
    case LVM_DELETEITEM:
        return deleteItem(view, wParam);
    case LVM_DELETEALLITEMS:
        // Comes before the rows are cleared, so that no edit stays open on a row that is gone.
        endEditControl(view);
        view.rows.clear();
        return TRUE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = view.extendedStyle;
        // A wParam of 0 means that all styles are replaced. Otherwise only the masked ones change:
        // 0x20 with mask 4 and value 4 gives 0x24.
        const DWORD mask = wParam ? DWORD(wParam) : ~DWORD(0);
        view.extendedStyle = (previous & ~mask) | (DWORD(lParam) & mask);
        // Only switching check boxes on resets the rows to unchecked; setting the style again
        // keeps existing checks. Selection and focus bits survive, and the parent is not notified.
        if ((view.extendedStyle & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES)) {
            for (Row& row : view.rows) {
                row.state = (row.state & ~UINT(LVIS_STATEIMAGEMASK)) | CHECK_UNCHECKED;
            }
        }
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return view.extendedStyle;
    case LVM_EDITLABELW:
        // An item of -1 cancels the edit without a notification to the parent.
        if (LONG_PTR(wParam) == -1) {
            endEditControl(view);
            return 0;
        }
        return beginEdit(window, view, wParam);
    case LVM_GETEDITCONTROL:
        return LRESULT(view.editControl);
    default:
        return 0;
    }
}

bool isListViewMessage(const UINT message) {
    // LVM_EDITLABELW is the highest message that handle has a case for, so a case for a higher one
    // also needs this range widened.
    return message >= LVM_FIRST && message <= LVM_EDITLABELW;
}

/// The check box of a row as the user clicks it: unchecked and checked swap.
UINT toggledCheck(const UINT state) {
    return (state & LVIS_STATEIMAGEMASK) == CHECK_CHECKED ? CHECK_UNCHECKED : CHECK_CHECKED;
}

} // namespace

LRESULT CALLBACK listViewProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        auto view = std::make_unique<ListView>();
        view->style = DWORD(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        attachControl(window, std::move(view));
        return 0;
    }
    const auto view = controlData<ListView>(window);
    if (!view || !isListViewMessage(message)) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handle(window, *view, message, wParam, lParam);
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_clickListViewItem(const HWND listView, const int item, const bool addToSelection) {
    const auto view = controlData<ListView>(listView);
    if (!view || !view->valid(WPARAM(item))) {
        return FALSE;
    }
    if (!addToSelection) {
        // Clears the whole selection first, so the parent hears of the deselected rows before the
        // new selection. A row that was already selected is therefore reported twice, once off and
        // once on.
        setStates(listView, *view, -1, 0, LVIS_SELECTED);
        return setStates(listView, *view, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    const UINT selected = view->rows[size_t(item)].state & LVIS_SELECTED;
    // The exclusive or flips the selection of this row alone, while the focus moves to it either
    // way.
    return setStates(listView, *view, item, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL WinApiStandIn_clickListViewCheckBox(const HWND listView, const int item) {
    const auto view = controlData<ListView>(listView);
    if (!view || !view->valid(WPARAM(item)) || !(view->extendedStyle & LVS_EX_CHECKBOXES)) {
        return FALSE;
    }
    // The mask covers only the image bits, so ticking a box leaves selection and focus as they
    // were. The parent is told through LVN_ITEMCHANGED.
    return setStates(listView, *view, item, toggledCheck(view->rows[size_t(item)].state), LVIS_STATEIMAGEMASK);
}

BOOL WinApiStandIn_clickListViewColumn(const HWND listView, const int column) {
    const auto view = controlData<ListView>(listView);
    if (!view || column < 0 || size_t(column) >= view->columns.size()) {
        return FALSE;
    }
    // A header click concerns no row, so iItem is -1 and the column travels in iSubItem.
    NMLISTVIEW info{NMHDR{nullptr, 0, LVN_COLUMNCLICK}, -1, column, 0, 0, 0, POINT{0, 0}, 0};
    sendNotifyToParent(listView, info.hdr);
    return TRUE;
}

// Only reports the key to the parent; the list itself does not react to it.
BOOL WinApiStandIn_pressListViewKey(const HWND listView, const WORD virtualKey) {
    if (!controlData<ListView>(listView)) {
        return FALSE;
    }
    NMLVKEYDOWN info{NMHDR{nullptr, 0, LVN_KEYDOWN}, virtualKey, 0};
    sendNotifyToParent(listView, info.hdr);
    return TRUE;
}

// Finishes an open label edit as the user would; a null text stands for a cancelled edit. TRUE
// means that an edit was open, not that the text was accepted.
BOOL WinApiStandIn_endListViewLabelEdit(const HWND listView, const LPCWSTR text) {
    const auto view = controlData<ListView>(listView);
    if (!view || view->editItem < 0) {
        return FALSE;
    }
    // Saved here because endEditControl resets editItem to -1.
    const int item = view->editItem;
    std::wstring typed = text ? text : L"";
    NMLVDISPINFOW info{};
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.pszText = text ? typed.data() : nullptr;
    info.item.cchTextMax = int(typed.size());
    // Closed before the parent is told, so an edit that its handler starts is not closed by this
    // call.
    endEditControl(*view);
    // The parent is asked first, even about a cancelled edit. The row is checked only after that,
    // because the handler may have deleted it.
    if (sendNotifyToParent(listView, info.hdr) && text && view->valid(WPARAM(item))) {
        view->rows[size_t(item)].setText(0, typed.c_str());
    }
    return TRUE;
}
