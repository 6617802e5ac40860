#pragma once

// Popup menus. Included by "winapi/Ui.h". Which item the user picks is scripted by a test (winapi/UiStandIn.h).

#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_SEPARATOR 0x0800

#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};

extern "C" {
HMENU CreatePopupMenu();
/// `id` is the command id, or the sub-menu for MF_POPUP.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
int GetMenuItemCount(HMENU menu);
/// Destroys the sub-menus too.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
/// With TPM_RETURNCMD: the chosen command id, 0 when the menu is dismissed. Otherwise nonzero when an item was
/// chosen, and WM_COMMAND with the id is posted to `owner`.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS* params);
}
