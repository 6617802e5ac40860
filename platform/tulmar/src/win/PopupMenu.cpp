/*
 * Shows a popup menu at the bottom left corner of a window, waits for a choice, and runs the
 * chosen item's action before returning its index.
 */
#include "tulmar/win/PopupMenu.h"

namespace Tulmar {

Optional<i32> doPopupMenu(const Stack<PopupMenuItem>& items, const WindowHandle window) {
    RECT rect{};
    if (items.empty() || !GetWindowRect(window.hwnd(), &rect)) {
        return NONE;
    }
    const HMENU menu = CreatePopupMenu();
    if (!menu) {
        return NONE;
    }
    // Command ids are the item indices plus one: TrackPopupMenu answers 0 for "nothing chosen".
    for (i32 i = 0; i < items.size(); ++i) {
        // An item without an action is greyed, so the user cannot choose it.
        const UINT flags = MF_STRING | (items[i].action ? 0 : MF_GRAYED);
        AppendMenuW(menu, flags, UINT_PTR(i + 1), items[i].text.toWide().c_str());
    }
    const BOOL command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rect.left, rect.bottom, 0,
                                        window.hwnd(), nullptr);
    DestroyMenu(menu);
    // Choosing the third item gives command 3 and index 2; dismissing the menu gives 0 and no
    // index.
    if (command <= 0 || command > items.size() || !items[command - 1].action) {
        return NONE;
    }
    items[command - 1].action();
    return command - 1;
}

} // namespace Tulmar
