#include "tulmar/win/PopupMenu.h"

#include "WindowTestSupport.h"

namespace {

using Tulmar::NONE;
using Tulmar::PopupMenuItem;
using Tulmar::Stack;

class WindowPopupMenuTest : public WindowTest {
protected:
    Stack<PopupMenuItem> makeItems() {
        return {
            PopupMenuItem{u"Clear list", [this] { ran.push_back(0); }},
            PopupMenuItem{u"Object not found", nullptr},
            PopupMenuItem{u"Select objects in scene", [this] { ran.push_back(2); }},
        };
    }

    std::vector<int> ran;
};

TEST_F(WindowPopupMenuTest, TheChosenItemsActionRuns) {
    struct Case {
        const wchar_t* choice;
        Tulmar::Optional<int> chosen;
        std::vector<int> ran;
    };
    const Case cases[] = {
        {L"Select objects in scene", 2, {2}},
        {L"Clear list", 0, {0}},
        {nullptr, NONE, {}},
        {L"Object not found", NONE, {}},
    };
    for (const Case& c : cases) {
        ran.clear();
        WinApiStandIn_queuePopupMenuChoice(c.choice);
        EXPECT_EQ(Tulmar::doPopupMenu(makeItems(), dialog), c.chosen);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(WindowPopupMenuTest, TheMenuOpensBelowTheWindowWithAllItems) {
    const HWND button = addControl(L"EDIT", 5);
    Tulmar::doPopupMenu(makeItems(), button);
    const std::vector<WinApiStandIn_ShownMenu> shown = WinApiStandIn_shownMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, button);
    EXPECT_EQ(shown[0].at.x, 110);
    EXPECT_EQ(shown[0].at.y, 100);
    EXPECT_EQ(shown[0].items,
              (std::vector<std::wstring>{L"Clear list", L"Object not found", L"Select objects in scene"}));
}

TEST_F(WindowPopupMenuTest, NothingIsShownWithoutItemsOrWindow) {
    EXPECT_EQ(Tulmar::doPopupMenu({}, dialog), NONE);
    EXPECT_EQ(Tulmar::doPopupMenu(makeItems(), nullptr), NONE);
    EXPECT_TRUE(WinApiStandIn_shownMenus().empty());
}

} // namespace
