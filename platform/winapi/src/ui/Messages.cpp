#include "WindowTable.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace WinApiUi {
namespace {

/// The one user-interface queue. Any thread may post; the pump runs on the user-interface thread.
struct Queue {
    std::mutex lock;
    std::deque<MSG> pending;
    std::vector<MSG> posted;
};

Queue& queue() {
    static Queue instance;
    return instance;
}

/// (HWND)-1 asks for thread messages only, as on Windows.
bool matches(const MSG& msg, const HWND window, const UINT filterMin, const UINT filterMax) {
    if (window == HWND(-1) ? msg.hwnd != nullptr : window && msg.hwnd != window) {
        return false;
    }
    return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

} // namespace

void dropQueuedMessages(const HWND window) {
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    std::erase_if(q.pending, [&](const MSG& msg) { return msg.hwnd == window; });
}

void resetMessages() {
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    q.pending.clear();
    q.posted.clear();
}

} // namespace WinApiUi

using namespace WinApiUi;

std::vector<MSG> WinApiStandIn_postedMessages() {
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    return q.posted;
}

extern "C" {

BOOL PostMessageW(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const MSG msg{window, message, wParam, lParam, 0, POINT{0, 0}};
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    q.pending.push_back(msg);
    q.posted.push_back(msg);
    return TRUE;
}

BOOL PeekMessageW(MSG* msg, const HWND window, const UINT filterMin, const UINT filterMax, const UINT removeFlags) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        Queue& q = queue();
        std::lock_guard guard(q.lock);
        const auto found = std::find_if(q.pending.begin(), q.pending.end(), [&](const MSG& queued) {
            return matches(queued, window, filterMin, filterMax);
        });
        if (found != q.pending.end()) {
            *msg = *found;
            if (removeFlags & PM_REMOVE) {
                q.pending.erase(found);
            }
            return TRUE;
        }
    }
    // As on Windows, WM_PAINT is never queued: it is made up when nothing else is waiting, and stays due (PM_REMOVE
    // or not) until the window's BeginPaint.
    const bool paintWanted = (filterMin == 0 && filterMax == 0) || (WM_PAINT >= filterMin && WM_PAINT <= filterMax);
    const HWND toPaint = paintWanted && window != HWND(-1) ? windowToPaint(window) : nullptr;
    if (!toPaint) {
        return FALSE;
    }
    *msg = MSG{toPaint, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    return TRUE;
}

// Key messages are not turned into character messages: nothing here types text through the queue.
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) {
        return 0;
    }
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

} // extern "C"
