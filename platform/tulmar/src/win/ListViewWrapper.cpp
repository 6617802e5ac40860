/*
 * Drives a list view with check boxes through window messages. Rows and columns are zero-based
 * indices, and a row index goes stale once a row before it is deleted. Where a zero answer from a
 * missing window would read as index 0, the window is checked first.
 */
#include "tulmar/win/ListViewWrapper.h"

#include <string>

namespace Tulmar::WinApi {
namespace {

// State images count from 1: the first is the empty box and the second the ticked one. The macro
// shifts the number into the state image bits, giving 0x1000 and 0x2000.
constexpr UINT UNCHECKED = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT CHECKED = INDEXTOSTATEIMAGEMASK(2);

} // namespace

ListViewWrapper::ListViewWrapper(const WindowHandle listView)
    : mWindow(listView) {
    setExtendedStyle(LVS_EX_CHECKBOXES);
}

void ListViewWrapper::setExtendedStyle(const u32 style) {
    // The first argument is a mask of the bits to change, so passing the style twice switches
    // these bits on and leaves others, such as the check boxes from the constructor, as they are.
    mWindow.send(LVM_SETEXTENDEDLISTVIEWSTYLE, WPARAM(style), LPARAM(style));
}

i32 ListViewWrapper::addColumn(const String& title, const i32 width) {
    if (!mWindow.exists()) {
        return -1;
    }
    std::wstring text = title.toWide();
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = width;
    column.pszText = text.data();
    // The column count is not asked of the control: inserting past the end appends.
    return i32(mWindow.send(LVM_INSERTCOLUMNW, WPARAM(0x7fffffff), LPARAM(&column)));
}

i32 ListViewWrapper::rowCount() const {
    return i32(mWindow.send(LVM_GETITEMCOUNT));
}

i32 ListViewWrapper::addRow(const String& text, const bool checked) {
    if (!mWindow.exists()) {
        return -1;
    }
    std::wstring label = text.toWide();
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    // The row count, being one past the last index, places the new row at the end.
    item.iItem = rowCount();
    item.pszText = label.data();
    item.state = checked ? CHECKED : UNCHECKED;
    item.stateMask = LVIS_STATEIMAGEMASK;
    return i32(mWindow.send(LVM_INSERTITEMW, 0, LPARAM(&item)));
}

bool ListViewWrapper::deleteRow(const i32 row) {
    return mWindow.send(LVM_DELETEITEM, WPARAM(row)) != 0;
}

void ListViewWrapper::clear() {
    mWindow.send(LVM_DELETEALLITEMS);
}

String ListViewWrapper::text(const i32 row, const i32 column) const {
    // The control cannot tell a text's length: grow the buffer until the text fits with room to spare.
    std::wstring buffer(64, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = int(buffer.size());
        const LRESULT copied = mWindow.send(LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&item));
        // A full buffer may mean a cut text. With 100 characters, 64 elements yield 63, which is
        // not below 63, so the buffer doubles to 128 and the 100 fit.
        if (copied < LRESULT(buffer.size()) - 1) {
            buffer.resize(size_t(copied < 0 ? 0 : copied));
            return String(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool ListViewWrapper::setText(const i32 row, const i32 column, const String& text) {
    std::wstring value = text.toWide();
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = value.data();
    return mWindow.send(LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&item)) != 0;
}

bool ListViewWrapper::isChecked(const i32 row) const {
    return UINT(mWindow.send(LVM_GETITEMSTATE, WPARAM(row), LVIS_STATEIMAGEMASK)) == CHECKED;
}

void ListViewWrapper::setChecked(const i32 row, const bool checked) {
    LVITEMW item{};
    item.state = checked ? CHECKED : UNCHECKED;
    item.stateMask = LVIS_STATEIMAGEMASK;
    mWindow.send(LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

Stack<i32> ListViewWrapper::selectedRows() const {
    Stack<i32> rows;
    if (!mWindow.exists()) {
        return rows; // a missing window would answer row 0 again and again
    }
    // Each search starts after the row given, so -1 includes row 0, and the control answers -1
    // when no selected row is left.
    for (LRESULT row = mWindow.send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED); row >= 0;
         row = mWindow.send(LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED)) {
        rows.push(i32(row));
    }
    return rows;
}

bool ListViewWrapper::editLabel(const i32 row) {
    if (!mWindow) {
        return false;
    }
    // The control must have the focus before it will open its label editor.
    SetFocus(mWindow.hwnd());
    return mWindow.send(LVM_EDITLABELW, WPARAM(row)) != 0;
}

bool ListViewWrapper::takeEditedText(const NMLVDISPINFOW& info) {
    // The text is null when the user cancelled the edit; the old label then stays.
    if (!info.item.pszText) {
        return false;
    }
    return setText(info.item.iItem, 0, String(std::wstring(info.item.pszText)));
}

} // namespace Tulmar::WinApi
