/*
 * Checks how posted messages are queued, filtered, dropped and delivered, and that a second thread
 * can post to a window. Tests post with PostMessageW and then either call pump(), which dispatches
 * to the recording procedure of the fixture, or take messages out by hand with PeekMessageW. One
 * recorded list serves all windows of a test, so the tests that check deliveries clear it after
 * creating their windows.
 */
#include "UiTestSupport.h"

#include <thread>

namespace {

class MessageQueueTest : public UiTest {
protected:
    /// Pumps as a message loop does, until the queue is empty.
    static void pump() {
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};

TEST_F(MessageQueueTest, PostedMessagesAreDeliveredInOrderOnlyWhenPumped) {
    const HWND first = createWindow();
    const HWND second = createWindow();
    received().clear();
    ASSERT_TRUE(PostMessageW(first, WM_USER + 1, 10, 11));
    ASSERT_TRUE(PostMessageW(second, WM_USER + 2, 20, 21));
    ASSERT_TRUE(PostMessageW(first, WM_USER + 3, 30, 31));
    // Posting only queues; the window procedure runs inside DispatchMessageW, so nothing is
    // recorded before pump().
    EXPECT_TRUE(received().empty());

    pump();
    ASSERT_EQ(received().size(), 3u);
    const UINT order[] = {WM_USER + 1, WM_USER + 2, WM_USER + 3};
    const HWND targets[] = {first, second, first};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(received()[i].message, order[i]);
        EXPECT_EQ(received()[i].window, targets[i]);
        EXPECT_EQ(received()[i].wParam, WPARAM(10 * (i + 1)));
    }
}

TEST_F(MessageQueueTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    const HWND first = createWindow();
    const HWND second = createWindow();
    PostMessageW(first, WM_USER + 1, 0, 0);
    PostMessageW(second, WM_USER + 5, 0, 0);
    // A null window puts the message in the thread's own queue, with no window to dispatch it to.
    PostMessageW(nullptr, WM_APP, 0, 0);

    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, second, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 5));
    // The range skips WM_USER + 1, although it is older, and WM_APP, which lies above it. The
    // message of the second window is still there because the peek before used PM_NOREMOVE.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, second);
    EXPECT_FALSE(PeekMessageW(&msg, second, 0, 0, PM_REMOVE)) << "removed above";
    ASSERT_TRUE(PeekMessageW(&msg, HWND(-1), 0, 0, PM_REMOVE)) << "thread messages only";
    EXPECT_EQ(msg.message, UINT(WM_APP));
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreDroppedButStayRecorded) {
    const HWND window = createWindow();
    PostMessageW(window, WM_USER + 4002, 3, 4);
    DestroyWindow(window);
    // Cleared after DestroyWindow, which itself sends messages such as WM_DESTROY to the recording
    // procedure.
    received().clear();
    pump();
    EXPECT_TRUE(received().empty());

    const std::vector<MSG> posted = WinApiStandIn_postedMessages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, UINT(WM_USER + 4002));
    EXPECT_EQ(posted[0].wParam, WPARAM(3));
    EXPECT_EQ(posted[0].lParam, LPARAM(4));

    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageQueueTest, OtherThreadsPostForTheUserInterfaceThread) {
    const HWND window = createWindow();
    received().clear();
    std::thread worker([window] {
        for (int i = 0; i < 100; ++i) {
            PostMessageW(window, WM_USER, WPARAM(i), 0);
        }
    });
    // pump() stops at the first moment the queue is empty, so all 100 posts must be in it before
    // pumping starts.
    worker.join();
    pump();
    ASSERT_EQ(received().size(), 100u);
    for (size_t i = 0; i < received().size(); ++i) {
        EXPECT_EQ(received()[i].wParam, WPARAM(i));
    }
}

} // namespace
