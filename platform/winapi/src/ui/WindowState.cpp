/*
 * Implements window placement, invalidation, cursor, capture, mouse tracking, foreground window
 * and priority class on plain data. What belongs to one window is changed in its Window record,
 * while the process-wide parts sit in a single State behind a mutex. The mouse functions simulate
 * input by sending messages straight to the window procedure. State's lock is never held while a
 * message is sent, because handlers call back into these functions.
 */
#include "WindowTable.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace WinApiUi {
namespace {

// The mutex is not recursive: a function that holds it must not call another one that takes it,
// nor send a message.
struct State {
    std::mutex lock;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    std::map<HWND, TRACKMOUSEEVENT> tracking;
    DWORD priorityClass = NORMAL_PRIORITY_CLASS;
    std::vector<DWORD> priorityRecord;
};

State& state() {
    static State instance;
    return instance;
}

RECT intersection(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch do not overlap: {0,0,10,10} and {10,0,20,10} give left 10 and
    // right 10, so the result is the zero rectangle.
    return r.left < r.right && r.top < r.bottom ? r : RECT{};
}

bool isEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// An empty side is ignored instead of merged. Otherwise the zero rectangle of a window with
// nothing invalidated would stretch every first update area to the origin.
RECT unionOf(const RECT& a, const RECT& b) {
    if (isEmpty(a)) {
        return b;
    }
    if (isEmpty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

void resetWindowState() {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.foreground = nullptr;
    s.capture = nullptr;
    s.tracking.clear();
    s.priorityClass = NORMAL_PRIORITY_CLASS;
    s.priorityRecord.clear();
}

// Runs while a window's record is being removed, so that no later query returns the dead handle as
// foreground or capture window. It sends no messages.
void forgetWindowState(const HWND window) {
    State& s = state();
    std::lock_guard guard(s.lock);
    if (s.foreground == window) {
        s.foreground = nullptr;
    }
    if (s.capture == window) {
        s.capture = nullptr;
    }
    s.tracking.erase(window);
}

} // namespace WinApiUi

using namespace WinApiUi;

namespace {
// Held in screen coordinates; WinApiStandIn_mouse moves it and GetCursorPos reads it.
POINT& cursorPosition() {
    static POINT position{0, 0};
    return position;
}

/// The system's arrow cursor: a token that only stands for it.
int gArrowCursor = 0;
std::atomic<HCURSOR> gShownCursor{&gArrowCursor};
} // namespace

HCURSOR LoadCursorW(const HINSTANCE instance, const LPCWSTR name) {
    // IDC_ARROW is an integer packed into a pointer, so the pointers are compared and the name is
    // never read as text.
    if (instance == nullptr && name == IDC_ARROW) {
        return &gArrowCursor;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// The atomic exchange stores the new cursor and returns the one shown before in a single step.
// Null is stored like any other value.
HCURSOR SetCursor(const HCURSOR cursor) {
    return gShownCursor.exchange(cursor);
}

HCURSOR GetCursor() {
    return gShownCursor.load();
}

BOOL GetCursorPos(POINT* point) {
    if (!point) {
        return FALSE;
    }
    *point = cursorPosition();
    return TRUE;
}

// Takes client coordinates, as the mouse messages do. A disabled or unknown window receives
// nothing and the cursor stays where it was.
BOOL WinApiStandIn_mouse(const HWND window, const UINT message, const int x, const int y, const WPARAM keys) {
    if (!IsWindowEnabled(window)) {
        return FALSE;
    }
    POINT screen{x, y};
    if (ClientToScreen(window, &screen)) {
        // The position is updated before any message goes out, so a handler calling GetCursorPos
        // sees the new one. For a window at (100, 50), a click at (10, 20) puts the cursor at
        // (110, 70).
        cursorPosition() = screen;
    }
    SendMessageW(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, message));
    // The casts keep the sign within 16 bits: an x of -5 is packed as 0xFFFB, which a handler
    // reads back as -5. If the WM_SETCURSOR handler destroyed the window, this send finds no
    // record and does nothing.
    SendMessageW(window, message, keys, MAKELPARAM(WORD(short(x)), WORD(short(y))));
    return TRUE;
}

BOOL WinApiStandIn_mouseLeave(const HWND window) {
    {
        State& s = state();
        std::lock_guard guard(s.lock);
        const auto found = s.tracking.find(window);
        if (found == s.tracking.end() || !(found->second.dwFlags & TME_LEAVE)) {
            return FALSE;
        }
        // A leave request is good for one message. The flag is cleared and the lock released
        // before WM_MOUSELEAVE is sent, so the handler can call TrackMouseEvent to ask again
        // without deadlock and without its new request being wiped.
        found->second.dwFlags &= ~DWORD(TME_LEAVE);
        if (found->second.dwFlags == 0) {
            s.tracking.erase(found);
        }
    }
    SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    return TRUE;
}

TRACKMOUSEEVENT WinApiStandIn_mouseTracking(const HWND window) {
    State& s = state();
    std::lock_guard guard(s.lock);
    const auto found = s.tracking.find(window);
    // A window that is not tracked yields a filled record with no flags, so callers can test
    // dwFlags without a separate check.
    return found == s.tracking.end() ? TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), 0, window, 0} : found->second;
}

std::vector<DWORD> WinApiStandIn_priorityClasses() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.priorityRecord;
}

extern "C" {

// The z-order argument is ignored. The new rectangle is stored before WM_MOVE and WM_SIZE go out,
// so their handlers already read the final geometry.
BOOL SetWindowPos(const HWND handle, HWND, const int x, const int y, const int width, const int height,
                  const UINT flags) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Counted for every call on a live window, even one that changes nothing.
    touch(*window, WinApiStandIn_State::PLACEMENT);
    const RECT old = window->rect;
    const LONG left = (flags & SWP_NOMOVE) ? old.left : x;
    const LONG top = (flags & SWP_NOMOVE) ? old.top : y;
    const LONG newWidth = (flags & SWP_NOSIZE) ? old.right - old.left : std::max(width, 0);
    const LONG newHeight = (flags & SWP_NOSIZE) ? old.bottom - old.top : std::max(height, 0);
    // Position and size are resolved separately. From {10,10,110,60} with SWP_NOSIZE and a target
    // of (30, 10) this becomes {30,10,130,60}, and only WM_MOVE follows.
    window->rect = RECT{left, top, left + newWidth, top + newHeight};
    if (left != old.left || top != old.top) {
        SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(WORD(short(left)), WORD(short(top))));
    }
    if (newWidth != old.right - old.left || newHeight != old.bottom - old.top) {
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(newWidth, newHeight));
    }
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(handle, SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        ShowWindow(handle, SW_HIDE);
    }
    return TRUE;
}

BOOL ShowScrollBar(const HWND handle, const int bar, const BOOL show) {
    DWORD bits = 0;
    switch (bar) {
    case SB_HORZ:
        bits = WS_HSCROLL;
        break;
    case SB_VERT:
        bits = WS_VSCROLL;
        break;
    case SB_BOTH:
        bits = WS_HSCROLL | WS_VSCROLL;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The bar is checked before the handle, so an unsupported bar reports ERROR_INVALID_PARAMETER
    // even for a dead window.
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    touch(*window, WinApiStandIn_State::STYLE);
    window->style = show ? window->style | bits : window->style & ~bits;
    return TRUE;
}

BOOL SetForegroundWindow(const HWND handle) {
    std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Only a top-level window can be in the foreground, so a child stands for its outermost
    // ancestor. The climb ends before the lock is taken.
    while (window->style & WS_CHILD) {
        const std::shared_ptr<Window> parent = findWindow(window->parent);
        if (!parent) {
            break;
        }
        window = parent;
    }
    State& s = state();
    std::lock_guard guard(s.lock);
    s.foreground = window->handle;
    return TRUE;
}

HWND GetForegroundWindow() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.foreground;
}

BOOL CenterWindow(const HWND handle, const HWND parent) {
    RECT own{};
    if (!GetWindowRect(handle, &own)) {
        return FALSE;
    }
    RECT over{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (parent && !GetWindowRect(parent, &over)) {
        return FALSE;
    }
    // Works in screen coordinates: a window of 400 x 300 centred on the 1920 x 1080 screen lands
    // at (760, 390). If it is a child whose parent starts at (100, 50), it is then placed at (660,
    // 340).
    LONG left = over.left + ((over.right - over.left) - (own.right - own.left)) / 2;
    LONG top = over.top + ((over.bottom - over.top) - (own.bottom - own.top)) / 2;
    // A child window's position is in its parent's client coordinates.
    if (GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD) {
        RECT container{};
        GetWindowRect(GetParent(handle), &container);
        left -= container.left;
        top -= container.top;
    }
    // SWP_NOSIZE makes the two zeros for the size irrelevant.
    return SetWindowPos(handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// A null window would mean every window on Windows; nothing here asks for that.
BOOL InvalidateRect(const HWND handle, const RECT* rect, const BOOL erase) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    touch(*window, WinApiStandIn_State::INVALIDATE);
    const SIZE size = clientSize(handle);
    const RECT client{0, 0, size.cx, size.cy};
    // Clipping to the client area means a rectangle wholly outside it succeeds without scheduling
    // a paint.
    const RECT added = rect ? intersection(*rect, client) : client;
    if (isEmpty(added)) {
        return TRUE;
    }
    window->updateRect = unionOf(window->updateRect, added);
    window->paintPending = true;
    // Once one call has asked for erasing, a later call without it does not withdraw the request.
    window->erasePending = window->erasePending || erase;
    return TRUE;
}

BOOL UpdateWindow(const HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    touch(*window, WinApiStandIn_State::UPDATE);
    // The call is counted either way, but WM_PAINT is sent only when something was invalidated. It
    // goes directly to the procedure and has been handled when this returns.
    if (window->paintPending) {
        SendMessageW(handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!findWindow(track->hwndTrack)) {
        return FALSE;
    }
    State& s = state();
    std::lock_guard guard(s.lock);
    // The lookup creates an empty entry for an untracked window; the check at the end removes it
    // again if no flag is left, for example after cancelling something never requested.
    TRACKMOUSEEVENT& current = s.tracking[track->hwndTrack];
    if (track->dwFlags & TME_CANCEL) {
        // Cancelling clears just the named flags: TME_CANCEL with TME_LEAVE leaves a hover request
        // standing. A request without TME_CANCEL replaces the whole entry.
        current.dwFlags &= ~track->dwFlags;
    } else {
        current = *track;
    }
    if ((current.dwFlags & ~DWORD(TME_CANCEL)) == 0) {
        s.tracking.erase(track->hwndTrack);
    }
    return TRUE;
}

HWND SetCapture(const HWND window) {
    // Null is valid and gives up the capture. A null result can mean an invalid handle or that no
    // window had the capture.
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    State& s = state();
    std::lock_guard guard(s.lock);
    return std::exchange(s.capture, window);
}

BOOL ReleaseCapture() {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.capture;
}

BOOL SetPriorityClass(HANDLE, const DWORD priorityClass) {
    constexpr DWORD known[] = {NORMAL_PRIORITY_CLASS,   IDLE_PRIORITY_CLASS,         HIGH_PRIORITY_CLASS,
                               REALTIME_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS, ABOVE_NORMAL_PRIORITY_CLASS};
    if (std::find(std::begin(known), std::end(known), priorityClass) == std::end(known)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& s = state();
    std::lock_guard guard(s.lock);
    s.priorityClass = priorityClass;
    // Each accepted call is recorded, repeats included; a refused value leaves both the class and
    // the record alone.
    s.priorityRecord.push_back(priorityClass);
    return TRUE;
}

DWORD GetPriorityClass(HANDLE) {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.priorityClass;
}

} // extern "C"
