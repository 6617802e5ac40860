/*
 * Guards Win32 calls on a raw HWND: a null handle gives a neutral answer (false, 0, an empty
 * handle, no action).
 */
#include "tulmar/win/WindowHandle.h"

namespace Tulmar {

// A non-null handle can outlast its window, so the system is asked too.
bool WindowHandle::exists() const {
    return mWindow && IsWindow(mWindow);
}

WindowHandle WindowHandle::child(const i32 id) const {
    return mWindow ? WindowHandle(GetDlgItem(mWindow, id)) : WindowHandle();
}

LRESULT WindowHandle::send(const UINT message, const WPARAM wParam, const LPARAM lParam) const {
    return mWindow ? SendMessageW(mWindow, message, wParam, lParam) : 0;
}

bool WindowHandle::isEnabled() const {
    return mWindow && IsWindowEnabled(mWindow);
}

void WindowHandle::setEnabled(const bool enabled) const {
    if (mWindow) {
        EnableWindow(mWindow, enabled ? TRUE : FALSE);
    }
}

} // namespace Tulmar
