#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class ConsoleTest : public testing::Test {
protected:
    void TearDown() override { WinApiStandIn_SetConsoleScript({}); }

    // The setup program's silent mode: attach to the parent's console, else make one, then re-bind the streams.
    static bool getConsoleAndRebind() {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && !AllocConsole()) {
            return false;
        }
        EXPECT_EQ(_wfreopen(L"CONIN$", L"r", stdin), stdin);
        EXPECT_EQ(_wfreopen(L"CONOUT$", L"w", stdout), stdout);
        EXPECT_EQ(_wfreopen(L"CONOUT$", L"w", stderr), stderr);
        return true;
    }
};

TEST_F(ConsoleTest, TheFirstWayThatWorksGivesTheConsole) {
    struct Case {
        bool parentHasConsole;
        bool canAllocate;
        bool gotConsole;
        std::vector<std::wstring> calls;
        DWORD error;
    };
    const Case cases[] = {
        {true, true, true, {L"AttachConsole"}, ERROR_SUCCESS},
        {false, true, true, {L"AttachConsole", L"AllocConsole"}, ERROR_SUCCESS},
        {false, false, false, {L"AttachConsole", L"AllocConsole"}, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentHasConsole << c.canAllocate);
        WinApiStandIn_SetConsoleScript({c.parentHasConsole, c.canAllocate});
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(getConsoleAndRebind(), c.gotConsole);
        const WinApiStandIn_ConsoleState state = WinApiStandIn_GetConsoleState();
        EXPECT_EQ(state.hasConsole, c.gotConsole);
        EXPECT_EQ(state.calls, c.calls);
        if (!c.gotConsole) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        ASSERT_EQ(state.rebindings.size(), c.gotConsole ? 3u : 0u);
        if (c.gotConsole) {
            EXPECT_EQ(state.rebindings[0].stream, stdin);
            EXPECT_EQ(state.rebindings[0].path, L"CONIN$");
            EXPECT_EQ(state.rebindings[0].mode, L"r");
            EXPECT_EQ(state.rebindings[1].stream, stdout);
            EXPECT_EQ(state.rebindings[2].stream, stderr);
            EXPECT_EQ(state.rebindings[2].path, L"CONOUT$");
        }
    }
}

TEST_F(ConsoleTest, AProcessHasAtMostOneConsole) {
    ASSERT_TRUE(AttachConsole(ATTACH_PARENT_PROCESS));
    EXPECT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(AllocConsole());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(ConsoleTest, WithoutAConsoleTheStreamsAreLeftAlone) {
    WinApiStandIn_SetConsoleScript({false, false});
    errno = 0;
    EXPECT_EQ(_wfreopen(L"conout$", L"w", stdout), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(WinApiStandIn_GetConsoleState().rebindings.empty());
    EXPECT_NE(std::fputs("", stdout), EOF); // still usable
    EXPECT_EQ(_wfreopen(L"CONOUT$", L"q", stdout), nullptr);
}

} // namespace
