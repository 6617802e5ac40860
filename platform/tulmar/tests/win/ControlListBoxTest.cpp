/*
 * Checks that ListBoxWrapper reports and clears the selection the same way for single, multiple
 * and extended list boxes. Items and clicks reach the control without the wrapper, which is then
 * asked for the count and the selected indices.
 */
#include "tulmar/win/ListBoxWrapper.h"

#include "WindowTestSupport.h"

namespace {

using Tulmar::Stack;
using Tulmar::WinApi::ListBoxWrapper;

class ControlListBoxTest : public WindowTest {
protected:
    ListBoxWrapper makeList(const DWORD style) {
        const HWND box = addControl(WC_LISTBOXW, 25033, style);
        for (const wchar_t* item : {L"Box001", L"Sphere001", L"Teapot001", L"Plane001"}) {
            SendMessageW(box, LB_ADDSTRING, 0, LPARAM(item));
        }
        return ListBoxWrapper::fromChild(dialog, 25033);
    }
};

TEST_F(ControlListBoxTest, SelectionInBothModes) {
    struct Case {
        const char* what;
        DWORD style;
        std::vector<int> clicks;
        Stack<int> selected;
    };
    // In a single selection list the click on 3 replaces 1. In a multiple selection list clicks
    // add up, and 3, 0, 2 come back in ascending order as 0, 2, 3.
    const Case cases[] = {
        {"single", LBS_NOTIFY, {1, 3}, {3}},
        {"multiple", LBS_NOTIFY | LBS_MULTIPLESEL, {3, 0, 2}, {0, 2, 3}},
        {"extended", LBS_EXTENDEDSEL, {2}, {2}},
    };
    for (const Case& c : cases) {
        ListBoxWrapper list = makeList(c.style);
        EXPECT_EQ(list.count(), 4) << c.what;
        EXPECT_TRUE(list.selectedIndices().empty()) << c.what;
        for (const int click : c.clicks) {
            WinApiStandIn_clickListBoxItem(list.window().hwnd(), click);
        }
        EXPECT_EQ(list.selectedIndices(), c.selected) << c.what;
        list.unselectAll();
        EXPECT_TRUE(list.selectedIndices().empty()) << c.what;
        // The next case creates its list under the same id, 25033, so the old one has to go first
        // or fromChild could find it instead.
        DestroyWindow(list.window().hwnd());
    }
}

TEST_F(ControlListBoxTest, AMissingControlWrapsNothingAndAnswersEmpty) {
    ListBoxWrapper list = ListBoxWrapper::fromChild(dialog, 999);
    EXPECT_TRUE(list.window().isNull());
    EXPECT_EQ(list.count(), 0);
    list.unselectAll();
    EXPECT_TRUE(list.selectedIndices().empty());
}

} // namespace
