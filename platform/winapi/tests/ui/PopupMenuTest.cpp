/*
 * Checks popup menus with scripted choices in place of a user: answers are queued by item text,
 * and a TrackPopupMenu call that shows the menu uses up the next one. The chosen id is returned or
 * posted to the owner, depending on TPM_RETURNCMD. With no answer left, the menu counts as
 * dismissed.
 */
#include "UiTestSupport.h"

namespace {

class PopupMenuTest : public UiTest {
protected:
    void SetUp() override {
        // The base step must come first, since it registers the window class that createWindow()
        // uses.
        UiTest::SetUp();
        owner = createWindow();
        menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 11, L"Clear list");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 12, L"Unavailable");
        sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, 21, L"Deeper");
        // With MF_POPUP the id argument carries the handle of the sub-menu, which from here on
        // belongs to the menu.
        AppendMenuW(menu, MF_POPUP, UINT_PTR(sub), L"More");
    }

    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

TEST_F(PopupMenuTest, ScriptedAnswersAreGivenInOrder) {
    WinApiStandIn_queuePopupMenuChoice(L"Deeper");
    WinApiStandIn_queuePopupMenuChoice(nullptr);
    WinApiStandIn_queuePopupMenuChoice(L"Unavailable");
    WinApiStandIn_queuePopupMenuChoice(L"No such item");
    WinApiStandIn_queuePopupMenuChoice(L"Clear list");
    // "Deeper" is found inside the sub-menu. The null, greyed and unknown answers each give 0 but
    // are still used up, so "Clear list" is reached by the fifth call and the sixth finds no
    // answer.
    const BOOL expected[] = {21, 0, 0, 0, 11, 0};
    for (const BOOL answer : expected) {
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, owner, nullptr), answer);
    }
    const std::vector<WinApiStandIn_ShownMenu> shown = WinApiStandIn_shownMenus();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].at.x, 5);
    EXPECT_EQ(shown[0].at.y, 6);
    // Only the top level is listed, with the separator as an empty text.
    EXPECT_EQ(shown[0].items, (std::vector<std::wstring>{L"Clear list", L"", L"Unavailable", L"More"}));
    EXPECT_EQ(shown[4].chosen, UINT_PTR(11));
}

TEST_F(PopupMenuTest, WithoutReturnCmdTheChoiceIsPostedToTheOwner) {
    WinApiStandIn_queuePopupMenuChoice(L"Clear list");
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 0, 0, owner, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, owner, nullptr)) << "dismissed";
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, owner, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_COMMAND));
    EXPECT_EQ(LOWORD(msg.wParam), 11);
    // One WM_COMMAND for two calls: the dismissed menu posted nothing.
    EXPECT_FALSE(PeekMessageW(&msg, owner, 0, 0, PM_REMOVE));
}

TEST_F(PopupMenuTest, MenusAreCheckedAndDestroyedWithTheirSubMenus) {
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, 0x7777, L"bad sub-menu"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, HWND(0x7777), nullptr)) << "no owner window";

    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DestroyMenu(menu));
    // -1 tells an invalid menu from an empty one, which would give 0.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
}

} // namespace
