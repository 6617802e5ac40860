#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::WinApi {

/// A report-style list view whose rows carry a check box and one text per column. Wrapping a list view switches
/// its check boxes on.
class ListViewWrapper {
public:
    ListViewWrapper() = default;
    explicit ListViewWrapper(WindowHandle listView);
    static ListViewWrapper fromChild(WindowHandle dialog, i32 id) { return ListViewWrapper(dialog.child(id)); }

    WindowHandle window() const { return mWindow; }
    /// Turns the given extended styles (LVS_EX_*) on and keeps the others.
    void setExtendedStyle(u32 style);
    /// Returns the column's index.
    i32 addColumn(const String& title, i32 width);

    i32 rowCount() const;
    /// Appends a row with this text in column 0; returns its index, -1 on failure.
    i32 addRow(const String& text, bool checked = false);
    bool deleteRow(i32 row);
    void clear();

    String text(i32 row, i32 column) const;
    bool setText(i32 row, i32 column, const String& text);
    bool isChecked(i32 row) const;
    void setChecked(i32 row, bool checked);
    /// Ascending.
    Stack<i32> selectedRows() const;

    /// Gives the list view the focus and starts editing the row's text in place.
    bool editLabel(i32 row);
    /// Takes the text of a finished label edit (LVN_ENDLABELEDITW) into the row; false when the edit was cancelled.
    bool takeEditedText(const NMLVDISPINFOW& info);

private:
    WindowHandle mWindow;
};

} // namespace Tulmar::WinApi
