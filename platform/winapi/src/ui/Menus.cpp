/*
 * Keeps popup menus as item lists in one process-wide table and answers TrackPopupMenuEx from a
 * queue of prepared choices instead of a user. Sub-menus are entries of the same table, linked by
 * handle. The helpers that take a Menus& expect its lock to be held by the caller. Each menu shown
 * is also recorded, together with the command chosen from it.
 */
#include "WindowTable.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace WinApiUi {
namespace {

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0; // the command id, or the sub-menu for MF_POPUP
    std::wstring text;
};

struct Menus {
    // Guards all the fields below. It is not recursive, so a function that holds it must not call
    // one that takes it.
    std::mutex lock;
    std::map<UINT_PTR, std::vector<MenuItem>> menus;
    // Only ever counts up, even across resetMenus, so an old handle does not come to name a new
    // menu. It starts above zero because a null HMENU means failure.
    UINT_PTR nextHandle = 0x100;
    // Choices for coming menus, oldest first; an entry without a value dismisses the menu.
    std::deque<std::optional<std::wstring>> script;
    std::vector<WinApiStandIn_ShownMenu> shown;
};

Menus& menus() {
    static Menus instance;
    return instance;
}

// The pointer is good only while the lock is held and the menu exists.
std::vector<MenuItem>* findMenu(Menus& m, const HMENU menu) {
    const auto found = m.menus.find(UINT_PTR(menu));
    return found == m.menus.end() ? nullptr : &found->second;
}

void destroyMenu(Menus& m, const HMENU menu) {
    const auto found = m.menus.find(UINT_PTR(menu));
    if (found == m.menus.end()) {
        return;
    }
    const std::vector<MenuItem> items = std::move(found->second);
    // Erased before the sub-menus are visited, so a menu that contains itself is not found again
    // and the recursion ends. The items were moved out first because erasing frees the entry.
    m.menus.erase(found);
    for (const MenuItem& item : items) {
        if (item.flags & MF_POPUP) {
            destroyMenu(m, HMENU(item.id));
        }
    }
}

/// The command of the first enabled command item with this text, searching sub-menus too; 0 when there is none
/// (a user cannot pick a grayed item).
UINT_PTR commandFor(Menus& m, const HMENU menu, const std::wstring& text) {
    const std::vector<MenuItem>* items = findMenu(m, menu);
    if (!items) {
        return 0;
    }
    for (const MenuItem& item : *items) {
        if (item.flags & MF_POPUP) {
            // A 0 from a sub-menu means no match there, and the search goes on with the next item.
            if (const UINT_PTR id = commandFor(m, HMENU(item.id), text)) {
                return id;
            }
        } else if (!(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && item.text == text) {
            return item.id;
        }
    }
    return 0;
}

} // namespace

void resetMenus() {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    m.menus.clear();
    m.script.clear();
    m.shown.clear();
}

} // namespace WinApiUi

using namespace WinApiUi;

void WinApiStandIn_queuePopupMenuChoice(const LPCWSTR itemText) {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    // The text is looked up only when a menu is shown, so it may be queued before the menu exists.
    m.script.push_back(itemText ? std::optional<std::wstring>(itemText) : std::nullopt);
}

std::vector<WinApiStandIn_ShownMenu> WinApiStandIn_shownMenus() {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    return m.shown;
}

extern "C" {

HMENU CreatePopupMenu() {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    const UINT_PTR handle = m.nextHandle++;
    // The lookup itself creates the empty item list that makes the handle known.
    m.menus[handle];
    return HMENU(handle);
}

BOOL AppendMenuW(const HMENU menu, const UINT flags, const UINT_PTR id, const LPCWSTR text) {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    std::vector<MenuItem>* items = findMenu(m, menu);
    // For MF_POPUP the id is a menu handle and must already be in the table, so sub-menus are
    // created before they are attached.
    if (!items || ((flags & MF_POPUP) && !findMenu(m, HMENU(id)))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    items->push_back(MenuItem{flags, id, (flags & MF_SEPARATOR) || !text ? L"" : text});
    return TRUE;
}

int GetMenuItemCount(const HMENU menu) {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    const std::vector<MenuItem>* items = findMenu(m, menu);
    if (!items) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return int(items->size());
}

BOOL DestroyMenu(const HMENU menu) {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    if (!findMenu(m, menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    destroyMenu(m, menu);
    return TRUE;
}

BOOL IsMenu(const HMENU menu) {
    Menus& m = menus();
    std::lock_guard guard(m.lock);
    return findMenu(m, menu) ? TRUE : FALSE;
}

// With TPM_RETURNCMD the result is the command id, or 0 for none. Without it the command is posted
// to the owner and the result tells whether there was one.
BOOL TrackPopupMenuEx(const HMENU menu, const UINT flags, const int x, const int y, const HWND owner, TPMPARAMS*) {
    UINT_PTR chosen = 0;
    {
        // The lock covers only the lookup and the record; it is released before PostMessageW takes
        // the lock of the message queue.
        Menus& m = menus();
        std::lock_guard guard(m.lock);
        const std::vector<MenuItem>* items = findMenu(m, menu);
        if (!items) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        if (!IsWindow(owner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        WinApiStandIn_ShownMenu shown{owner, POINT{x, y}, {}, 0};
        // Only the top level is recorded, with separators as empty strings, although the choice
        // may come from a sub-menu.
        for (const MenuItem& item : *items) {
            shown.items.push_back(item.text);
        }
        // With nothing queued the menu counts as dismissed. A queued text that matches no enabled
        // item is used up as well and also gives 0.
        if (!m.script.empty()) {
            const std::optional<std::wstring> answer = m.script.front();
            m.script.pop_front();
            chosen = answer ? commandFor(m, menu, *answer) : 0;
        }
        shown.chosen = chosen;
        m.shown.push_back(std::move(shown));
    }
    if (flags & TPM_RETURNCMD) {
        return BOOL(chosen);
    }
    if (chosen) {
        // MAKEWPARAM keeps the low 16 bits of the id, so 0x10005 arrives as 5; the zero high word
        // marks a menu command.
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(const HMENU menu, const UINT flags, const int x, const int y, int, const HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

} // extern "C"
