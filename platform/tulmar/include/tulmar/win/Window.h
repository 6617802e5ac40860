#pragma once

#include "tulmar/core/String.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::WinApi {

/// Sets the window's title (its window text); false when the window does not exist.
bool setWindowTitle(WindowHandle window, const String& title);

} // namespace Tulmar::WinApi
