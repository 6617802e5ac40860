#pragma once

// Windows, messages, standard controls, dialogs, menus, tooltips, drawing and colours: an in-memory window model.
//
// Every window is a record in one process-wide table; an HWND is the record's id, never reused, so a stale
// handle is told apart from a live one. Windows belong to the user-interface thread; only PostMessageW may be
// called from any thread. The controls behind the standard class names hold their items in memory and answer
// their messages as on Windows. Test controls (user actions, scripted menu answers) are in "winapi/UiStandIn.h".

#include "winapi/Base.h"
#include "winapi/System.h"

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using HCURSOR = void*;

struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;

#ifndef CALLBACK
#define CALLBACK
#endif

// The packing helpers, as functions rather than macros: the same results without the casts' surprises.
constexpr WORD LOWORD(const DWORD_PTR value) {
    return WORD(value & 0xffff);
}
constexpr WORD HIWORD(const DWORD_PTR value) {
    return WORD((value >> 16) & 0xffff);
}
constexpr LONG MAKELONG(const DWORD_PTR low, const DWORD_PTR high) {
    return LONG(DWORD(LOWORD(low)) | (DWORD(LOWORD(high)) << 16));
}
constexpr WPARAM MAKEWPARAM(const DWORD_PTR low, const DWORD_PTR high) {
    return WPARAM(DWORD(MAKELONG(low, high)));
}
constexpr LPARAM MAKELPARAM(const DWORD_PTR low, const DWORD_PTR high) {
    return LPARAM(DWORD(MAKELONG(low, high)));
}
constexpr LRESULT MAKELRESULT(const DWORD_PTR low, const DWORD_PTR high) {
    return LRESULT(DWORD(MAKELONG(low, high)));
}
constexpr COLORREF RGB(const BYTE red, const BYTE green, const BYTE blue) {
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr BYTE GetRValue(const COLORREF colour) {
    return BYTE(colour);
}
constexpr BYTE GetGValue(const COLORREF colour) {
    return BYTE(colour >> 8);
}
constexpr BYTE GetBValue(const COLORREF colour) {
    return BYTE(colour >> 16);
}

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    void* hIcon;
    HCURSOR hCursor;
    void* hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Error codes of the window functions.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_TABSTOP 0x00010000L
#define WS_GROUP 0x00020000L
#define WS_THICKFRAME 0x00040000L
#define WS_SYSMENU 0x00080000L
#define WS_HSCROLL 0x00100000L
#define WS_VSCROLL 0x00200000L
#define WS_BORDER 0x00800000L
#define WS_CAPTION 0x00C00000L
#define WS_DISABLED 0x08000000L
#define WS_VISIBLE 0x10000000L
#define WS_CHILD 0x40000000L
// Window class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define WS_POPUP 0x80000000L
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_LEFT 0x00000000L
#define CW_USEDEFAULT ((int)0x80000000)

// Window-record fields.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// PeekMessageW.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_ACTIVATEAPP 0x001C
#define WM_ERASEBKGND 0x0014
#define WM_NOTIFY 0x004E
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_DROPFILES 0x0233
#define WM_MOUSELEAVE 0x02A3
#define WM_PRINTCLIENT 0x0318
#define WM_USER 0x0400
#define WM_APP 0x8000

#define VK_DELETE 0x2E

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Mouse messages: the key flags in wParam, the hit-test code in the low word of WM_SETCURSOR's lParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define HTCLIENT 1
// System cursors (LoadCursorW with a null module).
#define IDC_ARROW ((LPCWSTR)(ULONG_PTR)32512)

// Notification codes shared by the common controls (WM_NOTIFY) and the edit control (WM_COMMAND).
#define NM_FIRST 0U
#define NM_CLICK (NM_FIRST - 1)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)

// SetWindowPos.
#define HWND_TOP ((HWND)0)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// ShowScrollBar.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_BOTH 3

// TrackMouseEvent.
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// Process priority classes (SetPriorityClass).
#define NORMAL_PRIORITY_CLASS 0x00000020
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define REALTIME_PRIORITY_CLASS 0x00000100
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000

extern "C" {

ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

/// For a WS_CHILD window `menu` is the control id. Sends WM_CREATE; when the procedure answers -1 the window is
/// destroyed again and the call fails.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
/// Sends WM_DESTROY to the window, then to its children (depth first, creation order), then WM_NCDESTROY; messages
/// still queued for them are dropped.
BOOL DestroyWindow(HWND window);
/// Stores and reports the window text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH); WM_CLOSE destroys the window.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND window);

HWND GetParent(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
/// Every descendant, depth first in creation order, until the callback answers FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Calls a procedure taken from GWLP_WNDPROC (the previous one of a subclassed window).
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
/// Queues the message on the one user-interface queue; a null window posts a thread message.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// The oldest queued message for `window` (null: any) whose id is in [filterMin, filterMax] (both 0: any).
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

/// Returns nonzero when the window was disabled before. Sends WM_ENABLE when the state changes.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
/// Returns nonzero when the window was visible before.
BOOL ShowWindow(HWND window, int command);
/// Visible itself and every ancestor visible.
BOOL IsWindowVisible(HWND window);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
/// Copies at most size - 1 units and a terminator; returns the units copied.
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND window);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
/// Returns the previous value.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
BOOL GetWindowRect(HWND window, RECT* rect);
/// Between a window's client coordinates and the screen's (a window's client area starts at its rectangle's corner).
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
/// The mouse position on the screen: where the last simulated mouse message (WinApiStandIn_mouse) happened.
BOOL GetCursorPos(POINT* point);
/// With a null module, one of the system's cursors (IDC_ARROW); anything else fails with
/// ERROR_RESOURCE_NAME_NOT_FOUND, there being no cursor resources here.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
/// The cursor shown; returns the previous one. DefWindowProcW sets a window class's cursor on WM_SETCURSOR over the
/// client area, as on Windows.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetClientRect(HWND window, RECT* rect);
/// Returns the window that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();

/// Moves and sizes the window (SWP_NOMOVE, SWP_NOSIZE keep either; the z-order is not modelled). A size change
/// sends WM_SIZE with the new client size; SWP_SHOWWINDOW and SWP_HIDEWINDOW show or hide it.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
/// Shows or hides a window's scroll bars: the WS_VSCROLL / WS_HSCROLL style bits.
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
/// Records the window as the foreground window (that of a child is its top-level window).
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
/// Centres the window over `parent` (over the screen, 1920 x 1080, when it has none), keeping its size.
BOOL CenterWindow(HWND window, HWND parent);

/// Marks the client area (or the rectangle, which is added to what is marked already) to be painted; the pump
/// then delivers WM_PAINT once nothing else is queued. BeginPaint clears the mark.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
/// Sends WM_PAINT at once when the window is marked to be painted.
BOOL UpdateWindow(HWND window);

/// Inert: there is no pointer here. The request is checked and recorded, and TME_CANCEL forgets it.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
/// Which window holds the mouse capture; nothing else follows from it. Returns the previous holder.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

/// Recorded only: the process's scheduling priority is left alone. `process` is not checked.
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
/// The class last set, NORMAL_PRIORITY_CLASS before any.
DWORD GetPriorityClass(HANDLE process);

int MulDiv(int number, int numerator, int denominator);
DWORD GetSysColor(int index);
}

// System colours.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

#include "winapi/UiControls.h"
#include "winapi/UiDialogs.h"
#include "winapi/UiDrop.h"
#include "winapi/UiGdi.h"
#include "winapi/UiMenus.h"
#include "winapi/UiTooltips.h"
