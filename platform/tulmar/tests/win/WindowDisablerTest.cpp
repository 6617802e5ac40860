#include "tulmar/win/WindowDisabler.h"
#include "tulmar/win/Window.h"

#include "WindowTestSupport.h"

#include <stdexcept>

namespace {

using Tulmar::WindowDisabler;

class WindowDisablerTest : public WindowTest {};

TEST_F(WindowDisablerTest, DisablesForItsLifetimeAndRestoresThePriorState) {
    {
        WindowDisabler outer(dialog);
        EXPECT_FALSE(IsWindowEnabled(dialog));
        {
            WindowDisabler inner(dialog);
            EXPECT_FALSE(IsWindowEnabled(dialog));
        }
        EXPECT_FALSE(IsWindowEnabled(dialog)) << "the inner one found the window disabled and leaves it so";
    }
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EXPECT_EQ(WinApiStandIn_touchCount(dialog, WinApiStandIn_State::ENABLED), 3) << "disable, disable, enable";

    EnableWindow(dialog, FALSE);
    { WindowDisabler disabler(dialog); }
    EXPECT_FALSE(IsWindowEnabled(dialog)) << "a window that was disabled already stays disabled";
}

TEST_F(WindowDisablerTest, ReEnablesOnEveryPathAndSurvivesTheWindow) {
    try {
        WindowDisabler disabler(dialog);
        throw std::runtime_error("dialog failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(IsWindowEnabled(dialog));

    {
        WindowDisabler disabler(dialog);
        DestroyWindow(dialog);
    }
    { WindowDisabler nothing(nullptr); }
    SUCCEED() << "neither a destroyed nor a null window is touched";
}

TEST_F(WindowDisablerTest, SetWindowTitleWritesTheWindowText) {
    EXPECT_TRUE(Tulmar::WinApi::setWindowTitle(dialog, u"Vantor DR Slave"));
    wchar_t title[32] = {};
    GetWindowTextW(dialog, title, 32);
    EXPECT_EQ(std::wstring(title), L"Vantor DR Slave");
    EXPECT_FALSE(Tulmar::WinApi::setWindowTitle(nullptr, u"x"));
}

} // namespace
