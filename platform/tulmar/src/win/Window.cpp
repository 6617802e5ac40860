/*
 * Sets a window's title text; an empty handle gives false without a call.
 */
#include "tulmar/win/Window.h"

namespace Tulmar::WinApi {

bool setWindowTitle(const WindowHandle window, const String& title) {
    return window && SetWindowTextW(window.hwnd(), title.toWide().c_str());
}

} // namespace Tulmar::WinApi
