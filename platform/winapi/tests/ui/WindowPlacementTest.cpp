/*
 * Checks what happens to windows from outside: placing and centring, the foreground window,
 * painting, mouse input, cursors, mouse tracking, capture and the priority class of the process.
 * Most tests act on windows of the recording class and then compare the messages received or the
 * state read back. WinApiStandIn_mouse and WinApiStandIn_mouseLeave play the user, and
 * WinApiStandIn_touchCount tells how often a kind of call was made on a window.
 */
#include "UiTestSupport.h"

namespace {

class WindowPlacementTest : public UiTest {
protected:
    static RECT windowRect(const HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    // Stops after 100 messages because WM_PAINT comes back for as long as a window stays invalid;
    // a procedure that never validates would otherwise keep the loop running forever.
    static void pump() {
        MSG msg{};
        for (int guard = 0; guard < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            DispatchMessageW(&msg);
        }
    }
};

TEST_F(WindowPlacementTest, SetWindowPosMovesAndSizesAsTheFlagsSay) {
    const HWND window = createWindow();
    SetWindowPos(window, nullptr, 10, 20, 200, 100, 0);
    struct Case {
        UINT flags;
        RECT expected;
        size_t moves;
        size_t sizes;
    };
    // The rows build on each other. The first moves the 200 by 100 window to 50, 60, so its right
    // edge is 50 + 200 = 250; the second ignores the position and sizes it to 300 by 400, so the
    // right edge becomes 350. The third changes nothing and must send neither message.
    const Case cases[] = {
        {SWP_NOSIZE | SWP_NOZORDER, {50, 60, 250, 160}, 1, 0},
        {SWP_NOMOVE, {50, 60, 350, 460}, 0, 1},
        {SWP_NOMOVE | SWP_NOSIZE, {50, 60, 350, 460}, 0, 0},
    };
    for (const Case& c : cases) {
        received().clear();
        EXPECT_TRUE(SetWindowPos(window, nullptr, 50, 60, 300, 400, c.flags)) << c.flags;
        const RECT rect = windowRect(window);
        EXPECT_EQ(rect.left, c.expected.left) << c.flags;
        EXPECT_EQ(rect.top, c.expected.top) << c.flags;
        EXPECT_EQ(rect.right, c.expected.right) << c.flags;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.flags;
        EXPECT_EQ(receivedOf(WM_MOVE).size(), c.moves) << c.flags;
        ASSERT_EQ(receivedOf(WM_SIZE).size(), c.sizes) << c.flags;
        if (c.sizes) {
            EXPECT_EQ(receivedOf(WM_SIZE)[0].lParam, MAKELPARAM(300, 400));
        }
    }
    // The placing call before the table and its three rows, including the one that changed
    // nothing.
    EXPECT_EQ(WinApiStandIn_touchCount(window, WinApiStandIn_State::PLACEMENT), 4);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT client{};
    // The client area is as large as the whole window, although the style asks for a caption and
    // borders.
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 400);
}

TEST_F(WindowPlacementTest, CenterWindowCentresOverTheParentOrTheScreen) {
    const HWND owner = createWindow();
    SetWindowPos(owner, nullptr, 100, 100, 400, 300, 0);
    const HWND popup = createWindow(WS_POPUP, owner);
    SetWindowPos(popup, nullptr, 0, 0, 100, 50, 0);
    ASSERT_TRUE(CenterWindow(popup, owner));
    // 100 + (400 - 100) / 2 = 250 across and 100 + (300 - 50) / 2 = 225 down.
    EXPECT_EQ(windowRect(popup).left, 250);
    EXPECT_EQ(windowRect(popup).top, 225);
    EXPECT_EQ(windowRect(popup).right, 350) << "the size is kept";

    // Without a parent the window is centred on the screen, which is 1920 by 1080 here.
    ASSERT_TRUE(CenterWindow(popup, nullptr));
    EXPECT_EQ(windowRect(popup).left, (1920 - 100) / 2);
    EXPECT_EQ(windowRect(popup).top, (1080 - 50) / 2);

    // A child is placed in its parent's coordinates, and ends up centred on the screen all the same.
    const HWND child = createWindow(WS_CHILD, owner, 3);
    SetWindowPos(child, nullptr, 0, 0, 40, 20, 0);
    ASSERT_TRUE(CenterWindow(child, owner));
    // On the screen 100 + (400 - 40) / 2 = 280; within the parent, which starts at 100, that is
    // 180.
    EXPECT_EQ(windowRect(child).left, 280);
    EXPECT_EQ(windowRect(child).top, 240);
    EXPECT_FALSE(CenterWindow(child, HWND(UINT_PTR(0xdead))));
}

TEST_F(WindowPlacementTest, TheForegroundWindowIsTheTopLevelOne) {
    const HWND top = createWindow();
    const HWND child = createWindow(WS_CHILD, top, 1);
    // A child cannot be the foreground window itself; its top-level window is taken instead.
    EXPECT_TRUE(SetForegroundWindow(child));
    EXPECT_EQ(GetForegroundWindow(), top);
    DestroyWindow(top);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_FALSE(SetForegroundWindow(top));
}

TEST_F(WindowPlacementTest, InvalidatedWindowsArePaintedOnceByUpdateOrThePump) {
    const HWND window = createWindow();
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_TRUE(receivedOf(WM_PAINT).empty()) << "nothing to paint";

    InvalidateRect(window, nullptr, TRUE);
    InvalidateRect(window, nullptr, TRUE);
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_EQ(receivedOf(WM_PAINT).size(), 1u) << "two marks, one paint";
    // DefWindowProcW validated the window while handling the first WM_PAINT, so nothing is left to
    // paint.
    UpdateWindow(window);
    EXPECT_EQ(receivedOf(WM_PAINT).size(), 1u);

    InvalidateRect(window, nullptr, FALSE);
    // WM_PAINT is handed out only when no posted message is waiting, so WM_USER comes first
    // although it was posted after the invalidation.
    PostMessageW(window, WM_USER, 0, 0);
    pump();
    std::vector<UINT> order;
    for (const Received& r : received()) {
        if (r.message == WM_PAINT || r.message == WM_USER) {
            order.push_back(r.message);
        }
    }
    // The first WM_PAINT is the one from UpdateWindow above, since the list was not cleared in
    // between.
    EXPECT_EQ(order, (std::vector<UINT>{WM_PAINT, WM_USER, WM_PAINT})) << "by the pump, once, after what was posted";
    // Calls are counted, not paints: three marks and three updates led to two paints.
    EXPECT_EQ(WinApiStandIn_touchCount(window, WinApiStandIn_State::INVALIDATE), 3);
    EXPECT_EQ(WinApiStandIn_touchCount(window, WinApiStandIn_State::UPDATE), 3);

    // The client area ends at 100, 100, so this rectangle leaves nothing to paint.
    const RECT outside{500, 500, 600, 600};
    InvalidateRect(window, &outside, TRUE);
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "a rectangle outside the client area";
    EXPECT_FALSE(InvalidateRect(nullptr, nullptr, TRUE));
}

TEST_F(WindowPlacementTest, MouseInputGoesThroughSetCursorToEnabledWindows) {
    const HWND window = createWindow();
    received().clear();
    ASSERT_TRUE(WinApiStandIn_mouse(window, WM_LBUTTONDOWN, 12, -3, MK_LBUTTON));
    // The window is first asked for the cursor, then given the button message. The lParam of
    // WM_SETCURSOR holds the hit area in its low word and the mouse message in its high word.
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].message, UINT(WM_SETCURSOR));
    EXPECT_EQ(received()[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(received()[1].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(received()[1].wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(short(LOWORD(received()[1].lParam)), 12);
    // Without the cast to short, -3 would read as 65533.
    EXPECT_EQ(short(HIWORD(received()[1].lParam)), -3) << "coordinates are signed";

    EnableWindow(window, FALSE);
    received().clear();
    EXPECT_FALSE(WinApiStandIn_mouse(window, WM_MOUSEMOVE, 1, 1, 0));
    EXPECT_TRUE(received().empty());
}

TEST_F(WindowPlacementTest, TheClassCursorShowsOverTheClientAreaUnlessTheParentDecides) {
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(ULONG_PTR(1))), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    WNDCLASSW withCursor{};
    // DefWindowProcW is what applies the class cursor; a window of this class records nothing.
    withCursor.lpfnWndProc = DefWindowProcW;
    withCursor.lpszClassName = L"WithCursor";
    withCursor.hCursor = arrow;
    ASSERT_NE(RegisterClassW(&withCursor), 0);
    const HWND parent = createWindow();
    const HWND child =
        CreateWindowExW(0, L"WithCursor", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, nullptr, nullptr, nullptr);
    // Uses the recording class, which is registered without a cursor.
    const HWND plain = createWindow(WS_CHILD | WS_VISIBLE, parent);
    ASSERT_NE(child, nullptr);

    // Starting from no cursor makes it visible whether the mouse move set one.
    SetCursor(nullptr);
    WinApiStandIn_mouse(plain, WM_MOUSEMOVE, 5, 5, 0);
    EXPECT_EQ(GetCursor(), nullptr) << "a class without a cursor leaves the cursor as it is";
    WinApiStandIn_mouse(child, WM_MOUSEMOVE, 5, 5, 0);
    EXPECT_EQ(GetCursor(), arrow);
    // Off the client area the class cursor is not shown.
    SetCursor(nullptr);
    SendMessageW(child, WM_SETCURSOR, WPARAM(child), MAKELPARAM(HTCLIENT + 1, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);
    // A parent that answers TRUE keeps the cursor it chose.
    answer() = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_SETCURSOR ? TRUE : DefWindowProcW(window, message, wParam, lParam);
    };
    // DefWindowProcW of the child asks the parent before using the class cursor. The parent is a
    // recording window, so answer() replies TRUE and the child leaves the cursor null.
    WinApiStandIn_mouse(child, WM_MOUSEMOVE, 5, 5, 0);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(WindowPlacementTest, MouseLeaveComesOnlyWhenTrackedAndOnce) {
    const HWND window = createWindow();
    EXPECT_FALSE(WinApiStandIn_mouseLeave(window));
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    EXPECT_EQ(WinApiStandIn_mouseTracking(window).dwFlags, DWORD(TME_LEAVE));
    received().clear();
    // Delivering WM_MOUSELEAVE uses up the tracking request, so a window that wants the next one
    // has to call TrackMouseEvent again.
    EXPECT_TRUE(WinApiStandIn_mouseLeave(window));
    EXPECT_EQ(receivedOf(WM_MOUSELEAVE).size(), 1u);
    EXPECT_FALSE(WinApiStandIn_mouseLeave(window)) << "the request is used up";

    TrackMouseEvent(&track);
    // TME_CANCEL withdraws the kinds of tracking named beside it, so TME_LEAVE has to be given as
    // well.
    TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, window, 0};
    ASSERT_TRUE(TrackMouseEvent(&cancel));
    EXPECT_EQ(WinApiStandIn_mouseTracking(window).dwFlags, 0u);

    TRACKMOUSEEVENT wrongSize{sizeof(TRACKMOUSEEVENT) - 1, TME_LEAVE, window, 0};
    EXPECT_FALSE(TrackMouseEvent(&wrongSize));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowPlacementTest, CaptureAndPriorityAreOnlyRecorded) {
    const HWND window = createWindow();
    // The result is the previous holder of the capture, and there was none.
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(GetCapture(), window);
    DestroyWindow(window);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds nothing";

    EXPECT_EQ(GetPriorityClass(nullptr), DWORD(NORMAL_PRIORITY_CLASS));
    EXPECT_TRUE(SetPriorityClass(nullptr, BELOW_NORMAL_PRIORITY_CLASS));
    // An unknown class is refused and leaves the earlier one in force; it is not added to the
    // recorded list either.
    EXPECT_FALSE(SetPriorityClass(nullptr, 0x1234));
    // 0x4000 is the value of BELOW_NORMAL_PRIORITY_CLASS.
    EXPECT_EQ(GetPriorityClass(nullptr), DWORD(0x4000));
    EXPECT_EQ(WinApiStandIn_priorityClasses(), std::vector<DWORD>{0x4000});
}

} // namespace
