#pragma once

// The window records behind HWND, shared by the window functions and the standard controls.

#include "winapi/UiStandIn.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace WinApiUi {

/// What a standard control keeps beside its window record.
struct ControlData {
    virtual ~ControlData() = default;
};

inline constexpr int STATE_KINDS = int(WinApiStandIn_State::FOCUS) + 1;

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

/// Drops the queued messages of a destroyed window.
void dropQueuedMessages(HWND window);
/// Empties the queue and the post record.
void resetMessages();
/// Destroys every menu and forgets the script and the record of shown menus.
void resetMenus();

} // namespace WinApiUi
