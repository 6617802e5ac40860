/*
 * Checks that a trackbar keeps its position inside its range and tells its parent about drags, but
 * not about positions set by message. The parent is a recording window, so its scroll messages can
 * be read back with receivedOf().
 */
#include "UiTestSupport.h"

namespace {

class TrackbarTest : public UiTest {};

TEST_F(TrackbarTest, PositionIsClampedIntoTheRange) {
    const HWND dialog = createWindow();
    const HWND bar = createControl(TRACKBAR_CLASSW, dialog, 2416);
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 1) << "moved into the new range";

    struct Case {
        LPARAM set;
        LRESULT expected;
    };
    for (const Case& c : {Case{50, 50}, Case{101, 100}, Case{-3, 1}}) {
        SendMessageW(bar, TBM_SETPOS, TRUE, c.set);
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.expected) << c.set;
    }
    // TBM_SETRANGE packs both ends into 16-bit words; a range from -1000 to 70000 needs these two
    // messages, which take a full LPARAM each.
    SendMessageW(bar, TBM_SETRANGEMIN, FALSE, -1000);
    SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 70000);
    SendMessageW(bar, TBM_SETPOS, TRUE, 65000);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 65000) << "the halves of the range are not limited to 16 bits";
    // Lowering the maximum below the position pulls the position down with it, from 65000 to 10.
    SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 10);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);

    SendMessageW(bar, TBM_SETTICFREQ, 5, 0);
    EXPECT_EQ(WinApiStandIn_trackbarTicFrequency(bar), 5);
    EXPECT_TRUE(receivedOf(WM_HSCROLL).empty()) << "setting the position does not notify";
}

TEST_F(TrackbarTest, DraggingNotifiesTheParentWithThePosition) {
    const HWND dialog = createWindow();
    struct Case {
        DWORD style;
        UINT message;
    };
    for (const Case& c : {Case{TBS_HORZ, WM_HSCROLL}, Case{TBS_VERT, WM_VSCROLL}}) {
        const HWND bar = createControl(TRACKBAR_CLASSW, dialog, 7, c.style);
        SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        // Cleared in each round, after the bar exists, so that the count below covers this one
        // drag.
        received().clear();
        // Dragging to 120 stops at the maximum, and the parent is told the clamped 100.
        ASSERT_TRUE(WinApiStandIn_dragTrackbar(bar, 120));
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 100);
        const std::vector<Received> scrolls = receivedOf(c.message);
        ASSERT_EQ(scrolls.size(), 1u);
        EXPECT_EQ(scrolls[0].window, dialog);
        EXPECT_EQ(LOWORD(scrolls[0].wParam), TB_THUMBPOSITION);
        EXPECT_EQ(HIWORD(scrolls[0].wParam), 100);
        // The handle of the bar tells the parent which control was moved.
        EXPECT_EQ(scrolls[0].lParam, LPARAM(bar));
        DestroyWindow(bar);
    }
}

} // namespace
