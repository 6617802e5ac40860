#pragma once

#include "tulmar/core/Types.h"

#include <windows.h>

namespace Tulmar {

/// A native window, or none. Only a handle: it neither owns the window nor keeps it alive.
class WindowHandle {
public:
    WindowHandle() = default;
    /// Implicit, so that code holding an HWND passes it wherever a handle is expected.
    WindowHandle(const HWND window)
        : mWindow(window) {}

    HWND hwnd() const { return mWindow; }
    bool isNull() const { return mWindow == nullptr; }
    explicit operator bool() const { return mWindow != nullptr; }
    /// Whether the handle names a live window.
    bool exists() const;

    /// The direct child with this control id; a null handle when there is none.
    WindowHandle child(i32 id) const;
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool isEnabled() const;
    void setEnabled(bool enabled) const;

    friend bool operator==(const WindowHandle& a, const WindowHandle& b) { return a.mWindow == b.mWindow; }

private:
    HWND mWindow = nullptr;
};

} // namespace Tulmar
