#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::WinApi {

/// A combo box whose items carry a number each (their item data).
class ComboBoxWrapper {
public:
    ComboBoxWrapper() = default;
    explicit ComboBoxWrapper(WindowHandle comboBox)
        : mWindow(comboBox) {}
    static ComboBoxWrapper fromChild(WindowHandle dialog, i32 id) { return ComboBoxWrapper(dialog.child(id)); }

    WindowHandle window() const { return mWindow; }
    void setEnabled(bool enabled) { mWindow.setEnabled(enabled); }
    /// Removes every item.
    void reset();
    /// Returns the new item's index, -1 when the box refused it.
    i32 add(const String& text, i64 data);
    i32 count() const;
    /// Selects the item; -1 clears the selection. False for an index out of range (the selection is then cleared,
    /// as the control does).
    bool select(i32 index);
    Optional<i32> selectedIndex() const;
    Optional<i64> selectedData() const;
    Optional<String> selectedText() const;
    Optional<String> text(i32 index) const;

private:
    WindowHandle mWindow;
};

} // namespace Tulmar::WinApi
