#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::WinApi {

/// A list box control, in single- or multiple-selection mode (read from its style).
class ListBoxWrapper {
public:
    ListBoxWrapper() = default;
    explicit ListBoxWrapper(WindowHandle listBox)
        : mWindow(listBox) {}
    /// The list box with this control id in the dialog; wraps a null handle when there is none.
    static ListBoxWrapper fromChild(WindowHandle dialog, i32 id) { return ListBoxWrapper(dialog.child(id)); }

    WindowHandle window() const { return mWindow; }
    i32 count() const;
    void unselectAll();
    /// Ascending.
    Stack<i32> selectedIndices() const;

private:
    bool isMultipleSelection() const;

    WindowHandle mWindow;
};

} // namespace Tulmar::WinApi
