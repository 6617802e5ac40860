#include "tulmar/win/WindowDisabler.h"

namespace Tulmar {

WindowDisabler::WindowDisabler(const WindowHandle window)
    : mWindow(window) {
    if (mWindow.exists()) {
        // EnableWindow answers whether the window was disabled already.
        mReenable = !EnableWindow(mWindow.hwnd(), FALSE);
    }
}

WindowDisabler::~WindowDisabler() {
    if (mReenable && mWindow.exists()) {
        EnableWindow(mWindow.hwnd(), TRUE);
    }
}

} // namespace Tulmar
