/*
 * Checks how button windows react to clicks and state writes: which kinds change their own check
 * state, what they report to their parent, and how radio groups and disabled buttons behave. Each
 * test creates its buttons as children of a fresh parent window, drives them by messages and reads
 * the check state back. Where clicks are counted, the message record is cleared once the button
 * exists.
 */
#include "UiTestSupport.h"

namespace {

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dialog = createWindow();
    }
    HWND button(const int id, const DWORD style) const { return createControl(WC_BUTTONW, dialog, id, style); }
    static LRESULT check(const HWND window) { return SendMessageW(window, BM_GETCHECK, 0, 0); }
    static void click(const HWND window) { SendMessageW(window, BM_CLICK, 0, 0); }

    HWND dialog = nullptr;
};

TEST_F(ButtonTest, AClickChangesOnlyTheAutomaticKindsAndAlwaysNotifies) {
    struct Case {
        const char* kind;
        DWORD style;
        std::vector<LRESULT> afterClicks;
    };
    // One entry per click, holding the state expected after it: the three-state box needs three
    // clicks to get back to unchecked, while a second click leaves the automatic radio button
    // checked.
    const Case cases[] = {
        {"push button", BS_PUSHBUTTON, {BST_UNCHECKED, BST_UNCHECKED}},
        {"check box", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},
        {"automatic check box", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
        {"automatic three-state", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {"automatic radio", BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED}},
    };
    int id = 100;
    for (const Case& c : cases) {
        const HWND window = button(++id, c.style);
        // Messages recorded while the button was created must not count as clicks.
        received().clear();
        for (const LRESULT expected : c.afterClicks) {
            click(window);
            EXPECT_EQ(check(window), expected) << c.kind;
        }
        const std::vector<Received> commands = receivedOf(WM_COMMAND);
        // A wrong count ends the test here, since commands[0] would be invalid on an empty list.
        ASSERT_EQ(commands.size(), c.afterClicks.size()) << c.kind;
        EXPECT_EQ(commands[0].wParam, MAKEWPARAM(id, BN_CLICKED)) << c.kind;
        EXPECT_EQ(HWND(commands[0].lParam), window) << c.kind;
    }
}

TEST_F(ButtonTest, SetCheckStoresTheStateTheKindCanShow) {
    const HWND push = button(1, BS_PUSHBUTTON);
    const HWND box = button(2, BS_CHECKBOX);
    const HWND threeState = button(3, BS_3STATE);
    SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(box, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(threeState, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(check(push), BST_UNCHECKED) << "a push button has no check state";
    EXPECT_EQ(check(box), BST_CHECKED) << "a two-state box shows indeterminate as checked";
    EXPECT_EQ(check(threeState), BST_INDETERMINATE);

    // The box already reads as checked after the indeterminate write, so this write changes
    // nothing visible and still raises the count from 1 to 2.
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(WinApiStandIn_touchCount(box, WinApiStandIn_State::CHECK), 2) << "every write counts";
    EXPECT_TRUE(receivedOf(WM_COMMAND).empty()) << "setting the state is no click";
}

TEST_F(ButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
    const HWND a1 = button(1, BS_AUTORADIOBUTTON | WS_GROUP);
    const HWND a2 = button(2, BS_AUTORADIOBUTTON);
    // Sits inside the first group, which runs from a1 up to the next WS_GROUP at b1. It neither
    // ends that group nor is cleared with it, so a click on a3 still reaches a1.
    const HWND box = button(3, BS_AUTOCHECKBOX);
    const HWND a3 = button(4, BS_AUTORADIOBUTTON);
    const HWND b1 = button(5, BS_AUTORADIOBUTTON | WS_GROUP);
    const HWND b2 = button(6, BS_AUTORADIOBUTTON);
    for (const HWND window : {a1, box, b2}) {
        SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
    }
    click(a3);
    EXPECT_EQ(check(a1), BST_UNCHECKED);
    EXPECT_EQ(check(a2), BST_UNCHECKED);
    EXPECT_EQ(check(a3), BST_CHECKED);
    EXPECT_EQ(check(box), BST_CHECKED) << "not a radio button";
    EXPECT_EQ(check(b2), BST_CHECKED) << "another group";
    click(b1);
    EXPECT_EQ(check(b2), BST_UNCHECKED);
    EXPECT_EQ(check(a3), BST_CHECKED);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicks) {
    // An automatic box, because a click that got through would show in its state as well as in a
    // WM_COMMAND.
    const HWND box = button(1, BS_AUTOCHECKBOX);
    EnableWindow(box, FALSE);
    received().clear();
    click(box);
    EXPECT_EQ(check(box), BST_UNCHECKED);
    EXPECT_TRUE(receivedOf(WM_COMMAND).empty());
}

} // namespace
