#pragma once

// Test controls of the window model: what a user would do (click, type, choose) and what the stand-in recorded.
// Not part of the Windows API; only tests, the headless host and the start-up code that registers a module's dialog
// templates call these.

#include "winapi/Ui.h"

#include <functional>
#include <string>
#include <vector>

/// The kinds of window state whose writes are counted, so that a test can prove a value was written only when
/// it changed. PLACEMENT counts SetWindowPos and CenterWindow, CHECK the BM_SETCHECK writes, INVALIDATE and
/// UPDATE the InvalidateRect and UpdateWindow calls.
enum class WinApiStandIn_State {
    ENABLED,
    VISIBLE,
    TEXT,
    STYLE,
    EXSTYLE,
    USERDATA,
    ID,
    FOCUS,
    PLACEMENT,
    CHECK,
    INVALIDATE,
    UPDATE
};

/// How often the state was written (also when the written value equalled the old one); 0 for a bad handle.
int WinApiStandIn_touchCount(HWND window, WinApiStandIn_State state);

/// Every message posted since the last reset, in order, delivered or not.
std::vector<MSG> WinApiStandIn_postedMessages();

/// Destroys every window, menu, drawing object and drop, unregisters the classes registered by callers, empties the
/// message queue, the post record, the menu and dialog scripts and the other records. Dialog templates stay: they
/// belong to the modules, which register them once.
void WinApiStandIn_reset();

// ---- Dialog templates ---------------------------------------------------------------------------------------------
// A module registers each of its dialogs once at start-up, the way its resource script describes them (a build step
// that reads resource scripts can generate these calls). Rectangles are in dialog units, as in a resource script
// (x, y of the top-left corner, then width and height); MapDialogRect converts them.

struct WinApiStandIn_DialogControl {
    int id;
    std::wstring className; // a standard class (WC_BUTTONW, WC_EDITW, ...) or one registered before the dialog opens
    DWORD style;            // WS_CHILD is implied, WS_VISIBLE is not
    std::wstring text;
    short x, y, cx, cy;
    bool operator==(const WinApiStandIn_DialogControl&) const = default;
};

struct WinApiStandIn_DialogTemplate {
    DWORD style; // WS_CHILD for a dialog inside another window, else a popup owned by the parent passed
    DWORD exStyle;
    std::wstring caption;
    short x, y, cx, cy;                                // relative to the parent's (or owner's) top-left corner
    std::vector<WinApiStandIn_DialogControl> controls; // created in this order
    bool operator==(const WinApiStandIn_DialogTemplate&) const = default;
};

/// `name` is a string or a MAKEINTRESOURCEW id. Registering the same template again succeeds; a different one
/// under the same name fails with ERROR_ALREADY_EXISTS. FALSE with ERROR_INVALID_PARAMETER without a module.
BOOL WinApiStandIn_AddDialogTemplate(HINSTANCE module, LPCWSTR name, const WinApiStandIn_DialogTemplate& dialog);

/// A user's action while a modal dialog waits: clicking, typing, EndDialog... Steps run one per idle turn of the
/// innermost modal loop, oldest first, with that loop's dialog.
void WinApiStandIn_queueDialogStep(std::function<void(HWND dialog)> step);

// ---- User input -------------------------------------------------------------------------------------------------

/// Typing into an edit control: replaces its text and sends EN_CHANGE. FALSE (nothing typed) for a read-only or
/// disabled edit.
BOOL WinApiStandIn_typeText(HWND edit, LPCWSTR text);
/// The mouse at (x, y) in the window's client coordinates: WM_SETCURSOR (HTCLIENT, `message`), then `message`
/// (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...) with `keys` (MK_*) and the point. FALSE for a disabled window, which gets
/// nothing.
BOOL WinApiStandIn_mouse(HWND window, UINT message, int x, int y, WPARAM keys);
/// The mouse leaving the window: WM_MOUSELEAVE when TrackMouseEvent(TME_LEAVE) asked for it (the request is then
/// used up, as on Windows); FALSE and nothing sent otherwise.
BOOL WinApiStandIn_mouseLeave(HWND window);
/// Drops the files at `at` (client coordinates) on a window with WS_EX_ACCEPTFILES: sends WM_DROPFILES with a new
/// HDROP, which the window frees with DragFinish. FALSE (nothing sent) for a window that does not accept files.
BOOL WinApiStandIn_dropFiles(HWND window, const std::vector<std::wstring>& files, POINT at);
/// The number of drops not yet freed with DragFinish.
int WinApiStandIn_openDrops();

// ---- What was recorded ------------------------------------------------------------------------------------------

/// The last TrackMouseEvent request still in force for the window (dwFlags 0 when none).
TRACKMOUSEEVENT WinApiStandIn_mouseTracking(HWND window);
/// Every SetPriorityClass call's priority class, in order.
std::vector<DWORD> WinApiStandIn_priorityClasses();

/// One drawing call. `function` is the API name; the other fields hold what the call drew with, where that applies.
struct WinApiStandIn_GdiCall {
    std::string function;
    HDC dc;
    RECT rect;         // the rectangle drawn into (DrawTextW, FillRect, Rectangle, BitBlt, StretchDIBits)
    std::wstring text; // DrawTextW
    UINT format;       // DrawTextW format, the raster operation of BitBlt and StretchDIBits
    COLORREF colour;   // the text colour (DrawTextW), the brush colour (FillRect, Rectangle), else the value set
    int mode;          // the background mode (DrawTextW), the stretch mode (StretchDIBits), else the value set
    HGDIOBJ object;    // the font (DrawTextW), the object selected or deleted
};
std::vector<WinApiStandIn_GdiCall> WinApiStandIn_gdiCalls();
/// The number of drawing objects and contexts alive (the default objects and the window surfaces not counted): 0
/// after a paint that freed everything it made.
int WinApiStandIn_liveGdiObjects();
/// The window's surface pixels as COLORREF, row by row from the top; empty before anything drew on it.
std::vector<COLORREF> WinApiStandIn_windowPixels(HWND window);

/// A click on a list box item: a single-selection box selects it, LBS_MULTIPLESEL toggles it, LBS_EXTENDEDSEL
/// selects only it. With LBS_NOTIFY the parent gets WM_COMMAND/LBN_SELCHANGE. FALSE for a bad index.
BOOL WinApiStandIn_clickListBoxItem(HWND listBox, int index);
/// Picking an item from a combo box's list: selects it and sends WM_COMMAND/CBN_SELCHANGE to the parent.
BOOL WinApiStandIn_chooseComboBoxItem(HWND comboBox, int index);
/// Dragging a trackbar's thumb: the position (clamped to the range) is set and the parent gets WM_HSCROLL
/// (WM_VSCROLL for TBS_VERT) with TB_THUMBPOSITION and the position.
BOOL WinApiStandIn_dragTrackbar(HWND trackbar, int position);
/// The tick frequency last set with TBM_SETTICFREQ (1 before any; 0 for a window that is no trackbar).
int WinApiStandIn_trackbarTicFrequency(HWND trackbar);

/// A click on a list-view row: selects and focuses only that row (with `addToSelection` it is toggled instead,
/// as a Ctrl-click). Each state change is notified as LVN_ITEMCHANGED.
BOOL WinApiStandIn_clickListViewItem(HWND listView, int item, bool addToSelection);
/// A click on a row's check box (LVS_EX_CHECKBOXES).
BOOL WinApiStandIn_clickListViewCheckBox(HWND listView, int item);
/// A click on a column header: LVN_COLUMNCLICK.
BOOL WinApiStandIn_clickListViewColumn(HWND listView, int column);
/// A key press in the list view: LVN_KEYDOWN.
BOOL WinApiStandIn_pressListViewKey(HWND listView, WORD virtualKey);
/// Ends the label edit begun with LVM_EDITLABELW: with a text the user typed it and pressed Enter, with null the
/// user pressed Escape. The parent gets LVN_ENDLABELEDITW; when it answers TRUE the label takes the text.
BOOL WinApiStandIn_endListViewLabelEdit(HWND listView, LPCWSTR text);

/// The answers the next TrackPopupMenu calls give, oldest first: the text of the item the user picks, or null for
/// dismissing the menu. With no answer queued the menu is dismissed.
void WinApiStandIn_queuePopupMenuChoice(LPCWSTR itemText);

/// One shown popup menu: where, for whom, its top-level item texts (separators empty) and the command chosen (0:
/// dismissed, also when the scripted text matched no enabled item).
struct WinApiStandIn_ShownMenu {
    HWND owner;
    POINT at;
    std::vector<std::wstring> items;
    UINT_PTR chosen;
};
std::vector<WinApiStandIn_ShownMenu> WinApiStandIn_shownMenus();
