#pragma once

// The window records behind HWND, shared by the window functions and the standard controls.

#include "winapi/UiStandIn.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace WinApiUi {

/// What a standard control keeps beside its window record.
struct ControlData {
    virtual ~ControlData() = default;
};

/// The screen the stand-in pretends to have.
inline constexpr LONG SCREEN_WIDTH = 1920;
inline constexpr LONG SCREEN_HEIGHT = 1080;

inline constexpr int STATE_KINDS = int(WinApiStandIn_State::UPDATE) + 1;

struct Window {
    HWND handle = nullptr;
    std::wstring className;
    WNDPROC proc = nullptr;
    HWND parent = nullptr; // WS_CHILD: the parent; otherwise the owner
    std::vector<HWND> children;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    int id = 0;
    HINSTANCE instance = nullptr;
    RECT rect{}; // in the parent's client coordinates (screen coordinates for top-level windows)
    bool destroying = false;
    void* background = nullptr; // the class's background brush
    HCURSOR cursor = nullptr;   // the class's cursor
    bool paintPending = false;  // InvalidateRect was called and no BeginPaint since
    bool erasePending = false;
    RECT updateRect{};
    std::unique_ptr<ControlData> control;
    int touches[STATE_KINDS] = {};
};

/// The live record, or null with ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> findWindow(HWND handle);
void touch(Window& window, WinApiStandIn_State state);

/// Gives a control its state; called from the control's WM_CREATE.
void attachControl(HWND handle, std::unique_ptr<ControlData> data);
/// The control's state, kept alive (with its window record) while the caller holds it, even when a notification
/// handler destroys the window meanwhile.
template <typename T> std::shared_ptr<T> controlData(HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    T* data = window ? dynamic_cast<T*>(window->control.get()) : nullptr;
    return data ? std::shared_ptr<T>(window, data) : nullptr;
}

/// WM_COMMAND(MAKEWPARAM(id, code), control) to the control's parent.
void sendCommandToParent(HWND control, WORD code);
/// WM_NOTIFY to the control's parent; fills the header's sender fields first.
LRESULT sendNotifyToParent(HWND control, NMHDR& header);
/// WM_HSCROLL / WM_VSCROLL to the parent with the control as lParam.
void sendScrollToParent(HWND control, UINT message, WPARAM wParam);

/// Copies at most size - 1 units and a terminator; returns the units copied (0 when size <= 0).
int copyText(std::wstring_view text, LPWSTR buffer, int size);
/// Case-insensitive order of item texts (sorted list and combo boxes).
bool lessNoCase(std::wstring_view a, std::wstring_view b);

LRESULT CALLBACK listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK comboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK listViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK trackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK tooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// The children of `parent` in creation order (none for a bad handle).
std::vector<HWND> childrenOf(HWND parent);
/// A window (any, or `filter` and its descendants) marked to be painted, oldest first; null when none.
HWND windowToPaint(HWND filter);
/// The client size of a window, (0, 0) for a bad handle.
SIZE clientSize(HWND window);
/// The colour a window's background is erased with: its class brush, else the dialog face colour.
COLORREF backgroundColour(HWND window);

/// The dialog-record fields (DWLP_*) of a dialog window; false when the window is no dialog.
bool getDialogLong(HWND window, int index, LONG_PTR& value);
bool setDialogLong(HWND window, int index, LONG_PTR value);

/// Drops the queued messages of a destroyed window.
void dropQueuedMessages(HWND window);
/// Empties the queue and the post record.
void resetMessages();
/// Destroys every menu and forgets the script and the record of shown menus.
void resetMenus();
/// Forgets the dialog script.
void resetDialogs();
/// Frees every drop.
void resetDrops();
/// Frees every drawing object and context and forgets the drawing record and the window surfaces.
void resetGdi();
/// Frees a destroyed window's surface.
void releaseSurface(HWND window);
/// Forgets the foreground window, the capture, the mouse tracking and the priority record.
void resetWindowState();
/// Forgets what is recorded about a destroyed window outside its record.
void forgetWindowState(HWND window);

} // namespace WinApiUi
