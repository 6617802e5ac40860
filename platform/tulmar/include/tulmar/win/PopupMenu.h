#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar {

/// One entry of a popup menu. An entry without an action is shown grayed and cannot be chosen.
struct PopupMenuItem {
    String text;
    Function<void()> action;
};

/// Shows the items as a popup menu just below the window's lower-left corner, waits for the user's choice and
/// runs the chosen item's action. Returns the chosen item's index; none when the menu was dismissed or could not
/// be shown.
Optional<i32> doPopupMenu(const Stack<PopupMenuItem>& items, WindowHandle window);

} // namespace Tulmar
