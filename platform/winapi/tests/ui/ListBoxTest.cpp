/*
 * Exercises list boxes through LB_ messages and simulated clicks: contents, sorting, single and
 * multiple selection, and what the parent is told. makeBox() builds a fresh parent and a filled
 * box and empties the message record, so the tests see only what they cause themselves. Items are
 * read back through text(), which turns a bad index into a marker string.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

class ListBoxTest : public UiTest {
protected:
    // The items go in through LB_ADDSTRING, so a box with LBS_SORT puts them in order by itself.
    // Each call makes a new parent and overwrites `dialog`, so the field belongs to the box made
    // last.
    HWND makeBox(const DWORD style, std::initializer_list<const wchar_t*> items = {L"alpha", L"beta", L"gamma"}) {
        dialog = createWindow();
        const HWND box = createControl(WC_LISTBOXW, dialog, 100, style);
        for (const wchar_t* item : items) {
            SendMessageW(box, LB_ADDSTRING, 0, LPARAM(item));
        }
        received().clear();
        return box;
    }
    static std::wstring text(const HWND box, const int index) {
        const LRESULT length = SendMessageW(box, LB_GETTEXTLEN, WPARAM(index), 0);
        if (length == LB_ERR) {
            return L"<error>";
        }
        // LB_GETTEXTLEN does not count the terminator but LB_GETTEXT writes it, so the buffer is
        // one longer and is cut back afterwards.
        std::wstring buffer(size_t(length) + 1, L'\0');
        EXPECT_EQ(SendMessageW(box, LB_GETTEXT, WPARAM(index), LPARAM(buffer.data())), length);
        buffer.resize(size_t(length));
        return buffer;
    }

    HWND dialog = nullptr;
};

TEST_F(ListBoxTest, ItemsAreAddedInsertedAndDeletedWithTheirData) {
    const HWND box = makeBox(0);
    EXPECT_EQ(SendMessageW(box, LB_INSERTSTRING, 1, LPARAM(L"inserted")), 1);
    EXPECT_EQ(SendMessageW(box, LB_INSERTSTRING, WPARAM(-1), LPARAM(L"last")), 4);
    // The box now holds alpha, inserted, beta, gamma, last, so the data goes to beta. Deleting
    // item 0 moves beta to index 1, where the 77 is looked for.
    EXPECT_EQ(SendMessageW(box, LB_SETITEMDATA, 2, 77), TRUE);
    EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(text(box, 1), L"inserted");
    EXPECT_EQ(text(box, 4), L"last");

    EXPECT_EQ(SendMessageW(box, LB_DELETESTRING, 0, 0), 4) << "answers the remaining count";
    EXPECT_EQ(text(box, 0), L"inserted");
    EXPECT_EQ(SendMessageW(box, LB_GETITEMDATA, 1, 0), 77) << "data moves with its item";

    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, BadIndicesAnswerLbErr) {
    // A multiple-selection style, because LB_SETSEL answers LB_ERR on a single-selection box
    // whatever the index is.
    const HWND box = makeBox(LBS_MULTIPLESEL);
    wchar_t buffer[16] = {};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // With three items the valid indices are 0 to 2. Inserting is tried at 4 because 3 would still
    // be valid and append. LB_SETSEL takes its index in lParam, not in wParam.
    const Case cases[] = {
        {LB_INSERTSTRING, 4, LPARAM(L"x")},
        {LB_DELETESTRING, 3, 0},
        {LB_GETTEXT, 3, LPARAM(buffer)},
        {LB_GETTEXTLEN, WPARAM(-2), 0},
        {LB_GETITEMDATA, 3, 0},
        {LB_SETITEMDATA, 3, 1},
        {LB_GETSEL, 3, 0},
        {LB_SETSEL, TRUE, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(box, c.message, c.wParam, c.lParam), LB_ERR) << std::hex << c.message;
    }
    EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 3) << "nothing was changed";
}

TEST_F(ListBoxTest, SortedBoxesOrderIgnoringCase) {
    // A comparison by character code would put "Gamma" first, since capitals come before small
    // letters.
    const HWND box = makeBox(LBS_SORT, {L"beta", L"Gamma", L"alpha"});
    EXPECT_EQ(text(box, 0), L"alpha");
    EXPECT_EQ(text(box, 1), L"beta");
    EXPECT_EQ(text(box, 2), L"Gamma");
    EXPECT_EQ(SendMessageW(box, LB_INSERTSTRING, 0, LPARAM(L"zeta")), 0) << "inserting keeps the asked place";
}

TEST_F(ListBoxTest, SingleSelectionUsesTheCurrentItemOnly) {
    const HWND box = makeBox(0);
    EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageW(box, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessageW(box, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessageW(box, LB_SETSEL, TRUE, 1), LB_ERR) << "multiple selection only";
    EXPECT_EQ(SendMessageW(box, LB_GETSELCOUNT, 0, 0), LB_ERR);
    int indices[4] = {};
    EXPECT_EQ(SendMessageW(box, LB_GETSELITEMS, 4, LPARAM(indices)), LB_ERR);

    SendMessageW(box, LB_INSERTSTRING, 0, LPARAM(L"first"));
    // The item selected at index 2 was pushed to 3 by the insertion at the front.
    EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 3) << "the selection follows its item";
    SendMessageW(box, LB_DELETESTRING, 3, 0);
    EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), LB_ERR) << "deleting the selected item clears the selection";

    SendMessageW(box, LB_SETCURSEL, 0, 0);
    // Clearing also answers LB_ERR, so the result does not tell success from failure; the query
    // below does.
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), LB_ERR) << "-1 clears";
    EXPECT_TRUE(received().empty()) << "programmatic changes do not notify";
}

TEST_F(ListBoxTest, MultipleSelectionReportsTheSelectedItems) {
    const HWND box = makeBox(LBS_EXTENDEDSEL, {L"a", L"b", L"c", L"d"});
    // Selected as 3 and then 1 but reported further down as 1, 3: the order is that of the items,
    // not of the selecting.
    EXPECT_EQ(SendMessageW(box, LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(SendMessageW(box, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, 0, 0), LB_ERR) << "single selection only";
    EXPECT_EQ(SendMessageW(box, LB_GETSELCOUNT, 0, 0), 2);

    // The filler value shows which slots were written. After asking for one index, slot 1 must
    // still hold it.
    int indices[4] = {-9, -9, -9, -9};
    EXPECT_EQ(SendMessageW(box, LB_GETSELITEMS, 1, LPARAM(indices)), 1) << "never more than the buffer holds";
    EXPECT_EQ(indices[1], -9);
    EXPECT_EQ(SendMessageW(box, LB_GETSELITEMS, 4, LPARAM(indices)), 2);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 3);

    // An index of -1 applies the change to every item.
    SendMessageW(box, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessageW(box, LB_GETSELCOUNT, 0, 0), 0);
    SendMessageW(box, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageW(box, LB_GETSELCOUNT, 0, 0), 4);
}

TEST_F(ListBoxTest, UserClicksSelectByModeAndNotifyWhenAsked) {
    struct Case {
        const char* what;
        DWORD style;
        std::vector<int> clicks;
        std::vector<int> selected;
        size_t notifications;
    };
    // In the toggling case, clicking 0, 2, 0 selects 0, adds 2 and takes 0 out again, leaving 2
    // after three notifications. In the extended case a plain click replaces the selection, so two
    // clicks leave only the last item.
    const Case cases[] = {
        {"single", LBS_NOTIFY, {0, 2}, {2}, 2},
        {"single without notify", 0, {1}, {1}, 0},
        {"multiple toggles", LBS_NOTIFY | LBS_MULTIPLESEL, {0, 2, 0}, {2}, 3},
        {"extended selects one", LBS_NOTIFY | LBS_EXTENDEDSEL, {0, 2}, {2}, 2},
    };
    for (const Case& c : cases) {
        const HWND box = makeBox(c.style);
        for (const int click : c.clicks) {
            EXPECT_TRUE(WinApiStandIn_clickListBoxItem(box, click)) << c.what;
        }
        std::vector<int> selected;
        for (int i = 0; i < 3; ++i) {
            // Tested with > 0 because LB_ERR is negative and would otherwise pass for a selected
            // item.
            if (SendMessageW(box, LB_GETSEL, WPARAM(i), 0) > 0) {
                selected.push_back(i);
            }
        }
        EXPECT_EQ(selected, c.selected) << c.what;
        const std::vector<Received> commands = receivedOf(WM_COMMAND);
        ASSERT_EQ(commands.size(), c.notifications) << c.what;
        for (const Received& command : commands) {
            EXPECT_EQ(command.window, dialog) << c.what;
            EXPECT_EQ(LOWORD(command.wParam), 100) << c.what;
            EXPECT_EQ(HIWORD(command.wParam), LBN_SELCHANGE) << c.what;
            EXPECT_EQ(command.lParam, LPARAM(box)) << c.what;
        }
        // Item 3 is one past the end. The click is tried after the commands were collected, so it
        // cannot affect their count.
        EXPECT_FALSE(WinApiStandIn_clickListBoxItem(box, 3)) << c.what;
    }
}

} // namespace
