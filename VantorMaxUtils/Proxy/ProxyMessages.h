#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// An OK message over the 3ds Max main window; nothing while 3ds Max runs quietly.
void showProxyMessage(const String& title, const String& text, i32 icon);

} // namespace Tulmar::Vantor
