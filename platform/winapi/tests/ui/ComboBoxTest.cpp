/*
 * Checks the combo box messages for items, item data, selection, sorting and notification. Each
 * test gets a box filled by makeBox, sends it CB_ messages and compares the answers; itemText
 * reads an item back. Changes made by message stay silent, while a choice made as the user would
 * make it reaches the parent as WM_COMMAND.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

class ComboBoxTest : public UiTest {
protected:
    HWND makeBox(const DWORD style, std::initializer_list<const wchar_t*> items = {L"red", L"green", L"blue"}) {
        dialog = createWindow();
        const HWND box = createControl(WC_COMBOBOXW, dialog, 200, style);
        for (const wchar_t* item : items) {
            SendMessageW(box, CB_ADDSTRING, 0, LPARAM(item));
        }
        // Drops what creation and filling recorded, so that a test sees only the messages it
        // causes itself.
        received().clear();
        return box;
    }
    static std::wstring itemText(const HWND box, const int index) {
        const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, WPARAM(index), 0);
        if (length == CB_ERR) {
            // A text rather than an empty string, so that a bad index cannot pass for an item
            // without text.
            return L"<error>";
        }
        // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes: "blue" has length 4,
        // needs 5 characters here and is cut back to 4 below.
        std::wstring buffer(size_t(length) + 1, L'\0');
        SendMessageW(box, CB_GETLBTEXT, WPARAM(index), LPARAM(buffer.data()));
        buffer.resize(size_t(length));
        return buffer;
    }

    HWND dialog = nullptr;
};

TEST_F(ComboBoxTest, ItemsCarryTextAndData) {
    const HWND box = makeBox(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(box, CB_SETITEMDATA, 1, 1234), CB_OKAY);
    EXPECT_EQ(SendMessageW(box, CB_GETITEMDATA, 1, 0), 1234);
    EXPECT_EQ(itemText(box, 2), L"blue");
    EXPECT_EQ(SendMessageW(box, CB_INSERTSTRING, 0, LPARAM(L"black")), 0);
    // The data moved with "green" from index 1 to 2 when "black" went in before it.
    EXPECT_EQ(SendMessageW(box, CB_GETITEMDATA, 2, 0), 1234);
    EXPECT_EQ(SendMessageW(box, CB_DELETESTRING, 0, 0), 3);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxTest, BadIndicesAnswerCbErr) {
    const HWND box = makeBox(CBS_DROPDOWNLIST);
    wchar_t buffer[8] = {};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // With three items the last valid index is 2, so 3 is the first bad one. An insert position
    // may equal the count, which appends, so there the first bad one is 4.
    const Case cases[] = {
        {CB_GETLBTEXT, 3, LPARAM(buffer)},
        {CB_GETLBTEXTLEN, 3, 0},
        {CB_GETITEMDATA, 3, 0},
        {CB_SETITEMDATA, WPARAM(-5), 0},
        {CB_DELETESTRING, 3, 0},
        {CB_INSERTSTRING, 4, LPARAM(L"x")},
        {CB_SETCURSEL, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(box, c.message, c.wParam, c.lParam), CB_ERR) << std::hex << c.message;
    }
    // The rejected delete and insert must not have changed the list.
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
}

TEST_F(ComboBoxTest, SelectionFollowsItsItemAndShowsAsTheText) {
    const HWND box = makeBox(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessageW(box, CB_SETCURSEL, 1, 0), 1);
    wchar_t shown[16] = {};
    EXPECT_EQ(GetWindowTextW(box, shown, 16), 5);
    EXPECT_EQ(std::wstring(shown), L"green");

    SendMessageW(box, CB_INSERTSTRING, 0, LPARAM(L"black"));
    // "green" is still selected, now one place further down; deleting it next leaves no selection
    // instead of passing it to a neighbour.
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 2);
    SendMessageW(box, CB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), CB_ERR);

    SendMessageW(box, CB_SETCURSEL, 0, 0);
    // Index -1 clears the selection, and CB_ERR is the answer even though that worked. The line
    // before selects an item so that there is something to clear.
    EXPECT_EQ(SendMessageW(box, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextLengthW(box), 0);
    EXPECT_TRUE(receivedOf(WM_COMMAND).empty()) << "programmatic changes do not notify";
}

TEST_F(ComboBoxTest, SortedBoxesOrderIgnoringCase) {
    // An order by character code would put "Green" first, as capitals come before small letters.
    const HWND box = makeBox(CBS_DROPDOWNLIST | CBS_SORT, {L"red", L"Green", L"blue"});
    EXPECT_EQ(itemText(box, 0), L"blue");
    EXPECT_EQ(itemText(box, 1), L"Green");
    EXPECT_EQ(itemText(box, 2), L"red");
}

TEST_F(ComboBoxTest, ChoosingAnItemNotifiesTheParent) {
    const HWND box = makeBox(CBS_DROPDOWNLIST);
    ASSERT_TRUE(WinApiStandIn_chooseComboBoxItem(box, 2));
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 2);
    const std::vector<Received> commands = receivedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, dialog);
    EXPECT_EQ(LOWORD(commands[0].wParam), 200);
    EXPECT_EQ(HIWORD(commands[0].wParam), CBN_SELCHANGE);
    EXPECT_FALSE(WinApiStandIn_chooseComboBoxItem(box, 3));
}

} // namespace
