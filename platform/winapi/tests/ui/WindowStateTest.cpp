/*
 * Checks the state one window carries: enabled and visible flags, text, window longs, procedure,
 * rectangle and focus. Each test creates its own windows, drives the API and compares return
 * values with later queries. Several tests confirm the effect through the log of messages that
 * reached the procedure and through touch counts, which tell how often one kind of state was
 * written.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

class WindowStateTest : public UiTest {};

TEST_F(WindowStateTest, EnableWindowAnswersThePreviousStateAndNotifiesOnlyChanges) {
    const HWND window = createWindow();
    received().clear();

    // EnableWindow answers whether the window was disabled before the call, not whether the call
    // succeeded. Of the four calls the second and the fourth change the flag, which makes two
    // WM_ENABLE messages but four touches.
    EXPECT_FALSE(EnableWindow(window, TRUE)) << "was enabled";
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, FALSE)) << "was disabled";
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_TRUE(IsWindowEnabled(window));

    EXPECT_EQ(receivedOf(WM_ENABLE).size(), 2u);
    EXPECT_EQ(WinApiStandIn_touchCount(window, WinApiStandIn_State::ENABLED), 4) << "every write counts";
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & WS_DISABLED);
}

TEST_F(WindowStateTest, VisibilityNeedsEveryAncestorVisible) {
    const HWND parent = createWindow(WS_VISIBLE);
    const HWND child = createWindow(WS_CHILD | WS_VISIBLE, parent, 1);
    EXPECT_TRUE(IsWindowVisible(child));

    EXPECT_TRUE(ShowWindow(parent, SW_HIDE)) << "was visible";
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(WinApiStandIn_touchCount(parent, WinApiStandIn_State::VISIBLE), 2);
    // The log was not cleared in this test, so a count of two also requires that creating windows
    // with WS_VISIBLE sends no WM_SHOWWINDOW and that the child gets none when its parent hides or
    // shows.
    EXPECT_EQ(receivedOf(WM_SHOWWINDOW).size(), 2u);
}

TEST_F(WindowStateTest, TextIsStoredAndCopiedWithinTheBuffer) {
    const HWND dialog = createWindow();
    const HWND label = createWindow(WS_CHILD, dialog, 42);
    ASSERT_TRUE(SetDlgItemTextW(dialog, 42, L"Hello"));
    EXPECT_EQ(GetWindowTextLengthW(label), 5);

    struct Case {
        int size;
        int copied;
        std::wstring text;
    };
    // The size includes the terminating null: 3 leaves room for "He" and answers 2, while 1 holds
    // just the terminator. With size 0 not even a terminator is written, as the check after the
    // loop shows.
    for (const Case& c : {Case{10, 5, L"Hello"}, Case{3, 2, L"He"}, Case{1, 0, L""}}) {
        wchar_t buffer[10] = {L'x', L'x', L'x'};
        EXPECT_EQ(GetWindowTextW(label, buffer, c.size), c.copied) << c.size;
        EXPECT_EQ(std::wstring(buffer), c.text) << c.size;
    }
    wchar_t untouched[2] = {L'x', L'x'};
    EXPECT_EQ(GetWindowTextW(label, untouched, 0), 0);
    EXPECT_EQ(untouched[0], L'x');

    SetWindowTextW(label, L"Hello");
    // SetDlgItemTextW and this call each count as a write although the text is equal; the reads in
    // between add nothing.
    EXPECT_EQ(WinApiStandIn_touchCount(label, WinApiStandIn_State::TEXT), 2);
    EXPECT_FALSE(SetDlgItemTextW(dialog, 43, L"x"));
}

TEST_F(WindowStateTest, WindowLongsReadAndWriteTheRecord) {
    const HWND parent = createWindow();
    const HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW, CLASS_NAME, L"", WS_CHILD, 0, 0, 1, 1, parent, HMENU(7), nullptr, nullptr);
    struct Case {
        int index;
        LONG_PTR initial;
        LONG_PTR written;
        WinApiStandIn_State state;
    };
    const Case cases[] = {
        {GWLP_USERDATA, 0, LONG_PTR(0x123456789), WinApiStandIn_State::USERDATA},
        {GWL_EXSTYLE, WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES, WinApiStandIn_State::EXSTYLE},
        {GWL_STYLE, WS_CHILD, WS_CHILD | WS_BORDER, WinApiStandIn_State::STYLE},
        {GWLP_ID, 7, 8, WinApiStandIn_State::ID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetWindowLongPtrW(window, c.index), c.initial) << c.index;
        EXPECT_EQ(SetWindowLongPtrW(window, c.index, c.written), c.initial) << c.index;
        EXPECT_EQ(GetWindowLongPtrW(window, c.index), c.written) << c.index;
        // One touch per row means that neither creation nor the two reads count as writes.
        EXPECT_EQ(WinApiStandIn_touchCount(window, c.state), 1) << c.index;
    }
    EXPECT_EQ(GetDlgItem(parent, 8), window);
    EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), LONG(WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES));

    // Zero is also a valid stored value, so the last error is reset and then tells a bad index
    // from a stored zero.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(window, 12345), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongW(window, GWLP_WNDPROC), 0) << "a procedure does not fit into 32 bits";
}

TEST_F(WindowStateTest, ReplacingTheProcedureSubclassesTheWindow) {
    const HWND window = createWindow();
    // The replacement must convert to a plain function pointer, so the lambda cannot capture and
    // reaches its state through statics. These outlive the test, hence the reset of the counter.
    static WNDPROC original = nullptr;
    static int seen = 0;
    seen = 0;
    original = WNDPROC(
        SetWindowLongPtrW(window, GWLP_WNDPROC, LONG_PTR(+[](HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
                              ++seen;
                              return CallWindowProcW(original, target, message, wParam, lParam);
                          })));
    ASSERT_NE(original, nullptr);
    SendMessageW(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(receivedOf(WM_USER + 1).size(), 1u) << "the subclass passed the message on";
}

TEST_F(WindowStateTest, ChildRectanglesAreRelativeToTheParent) {
    const HWND parent = CreateWindowExW(0, CLASS_NAME, L"", 0, 100, 200, 400, 300, nullptr, nullptr, nullptr, nullptr);
    const HWND child =
        CreateWindowExW(0, CLASS_NAME, L"", WS_CHILD, 10, 20, 30, 40, parent, HMENU(1), nullptr, nullptr);
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    // The parent's origin plus the child's offset gives 100 + 10 = 110 and 200 + 20 = 220; adding
    // the size of 30 by 40 gives 140 and 260.
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 220);
    EXPECT_EQ(rect.right, 140);
    EXPECT_EQ(rect.bottom, 260);
    ASSERT_TRUE(GetClientRect(parent, &rect));
    EXPECT_EQ(rect.right, 400);
    EXPECT_EQ(rect.bottom, 300);
}

TEST_F(WindowStateTest, FocusMovesWithKillAndSetNotifications) {
    const HWND first = createWindow();
    const HWND second = createWindow();
    EXPECT_EQ(SetFocus(first), nullptr);
    received().clear();
    EXPECT_EQ(SetFocus(second), first);
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].message, UINT(WM_KILLFOCUS));
    EXPECT_EQ(received()[0].window, first);
    EXPECT_EQ(received()[1].message, UINT(WM_SETFOCUS));
    EXPECT_EQ(received()[1].window, second);
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), nullptr) << "a destroyed window loses the focus";
}

} // namespace
