/*
 * Models a trackbar as a range, a position and a tick frequency, without drawing. trackbarProc
 * creates the state on WM_CREATE and hands the TBM_ messages to handle; a simulated drag changes
 * the same state and then tells the parent. Every change of range or position is followed by
 * clampPosition.
 */
#include "WindowTable.h"

#include <algorithm>

namespace WinApiUi {
namespace {

struct Trackbar : ControlData {
    LONG minimum = 0;
    LONG maximum = 100;
    LONG position = 0;
    int ticFrequency = 1;
    DWORD style = 0;

    // std::clamp requires the lower bound not to exceed the upper one. With minimum 50 and maximum
    // 10 the upper bound becomes 50, so the position is 50.
    void clampPosition() { position = std::clamp(position, minimum, std::max(minimum, maximum)); }
};

LRESULT handle(Trackbar& bar, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    switch (message) {
    case TBM_GETPOS:
        return bar.position;
    case TBM_GETRANGEMIN:
        return bar.minimum;
    case TBM_GETRANGEMAX:
        return bar.maximum;
    case TBM_SETPOS:
        bar.position = LONG(lParam);
        bar.clampPosition();
        return 0;
    case TBM_SETRANGE:
        // Both ends are signed 16-bit halves of lParam: a low word of 0xFFF6 means -10. Wider
        // ranges go through TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        bar.minimum = LONG(short(LOWORD(lParam)));
        bar.maximum = LONG(short(HIWORD(lParam)));
        bar.clampPosition();
        return 0;
    case TBM_SETRANGEMIN:
        bar.minimum = LONG(lParam);
        bar.clampPosition();
        return 0;
    case TBM_SETRANGEMAX:
        bar.maximum = LONG(lParam);
        bar.clampPosition();
        return 0;
    case TBM_SETTICFREQ:
        bar.ticFrequency = int(wParam);
        return 0;
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK trackbarProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    if (message == WM_CREATE) {
        auto bar = std::make_unique<Trackbar>();
        // Copied at creation; this is the style a drag consults for the orientation.
        bar->style = DWORD(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        attachControl(window, std::move(bar));
        return 0;
    }
    const auto bar = controlData<Trackbar>(window);
    if (!bar || message < TBM_GETPOS || message > TBM_SETTICFREQ) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return handle(*bar, message, wParam, lParam);
}

} // namespace WinApiUi

using namespace WinApiUi;

BOOL WinApiStandIn_dragTrackbar(const HWND trackbar, const int position) {
    const auto bar = controlData<Trackbar>(trackbar);
    if (!bar) {
        return FALSE;
    }
    // Clamping comes before the notification, so dragging to 150 in a range of 0 to 100 reports
    // 100, and a parent that asks with TBM_GETPOS sees the new position.
    bar->position = position;
    bar->clampPosition();
    const UINT message = (bar->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The high word carries only 16 bits of the position; TBM_GETPOS returns all of it.
    sendScrollToParent(trackbar, message, MAKEWPARAM(TB_THUMBPOSITION, bar->position));
    return TRUE;
}

int WinApiStandIn_trackbarTicFrequency(const HWND trackbar) {
    const auto bar = controlData<Trackbar>(trackbar);
    // 0 is returned for a handle that is no trackbar, and also when the frequency was set to 0.
    return bar ? bar->ticFrequency : 0;
}
