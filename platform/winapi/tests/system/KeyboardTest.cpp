#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(KeyboardTest, HeldKeysReadAsNegativeStates) {
    // The table is shared by the whole process, so the test clears it first and again at the end.
    WinApiStandIn_ReleaseAllKeys();
    for (const int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        EXPECT_EQ(GetKeyState(key), 0);
    }
    WinApiStandIn_SetKeyDown(VK_MENU, true);
    WinApiStandIn_SetKeyDown(VK_CONTROL, true);
    // Windows reports a held key in the top bit of a SHORT, which makes the value negative.
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    WinApiStandIn_SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);

    // Keys outside the table are never held.
    WinApiStandIn_SetKeyDown(256, true);
    EXPECT_EQ(GetKeyState(256), 0);
    EXPECT_EQ(GetKeyState(-1), 0);

    WinApiStandIn_ReleaseAllKeys();
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
}

} // namespace
