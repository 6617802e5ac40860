/*
 * Checks the per-thread name, which is kept whole by getThreadName but cut for the system, and the
 * process exit, which a hook can replace. The naming cases and the exit code case run outside the
 * test's own thread or process, so they leave the test program as it was.
 */
#include "tulmar/thread/ThisThread.h"
#include "tulmar/thread/ExitProcess.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <thread>

using namespace Tulmar;

TEST(ThreadName, KeepsTheFullNameWhileTheSystemKeepsFifteenBytes) {
    struct Case {
        String name;
        std::string systemName;
    };
    const Case cases[] = {
        {u"short", "short"},
        {u"_VANTOR_Pipeline_BloomGlare", "_VANTOR_Pipelin"},
        // Two-byte characters: a character that would be cut in half is left out.
        {u"ÄÄÄÄÄÄÄÄÄ", "ÄÄÄÄÄÄÄ"},
    };
    for (const Case& c : cases) {
        std::thread([&] {
            setThreadName(c.name);
            EXPECT_EQ(getThreadName(), c.name);
            // Fifteen bytes and a terminator. In UTF-8 each Ä takes two bytes, so seven fill 14
            // and an eighth would need a sixteenth byte.
            char system[16] = {};
            ASSERT_EQ(pthread_getname_np(pthread_self(), system, sizeof(system)), 0);
            EXPECT_EQ(std::string(system), c.systemName);
        }).join();
    }
}

TEST(ThreadName, IsPerThread) {
    setThreadName(u"test main thread");
    std::thread([] { EXPECT_NE(getThreadName(), String(u"test main thread")); }).join();
    EXPECT_EQ(getThreadName(), String(u"test main thread"));
}

TEST(ExitProcess, ATestHookReplacesTheExit) {
    i32 code = -1;
    // The hook refers to the local variable code, so the previous hook has to be put back before
    // this test returns.
    const Function<void(i32)> previous = setExitProcessHook([&](const i32 value) { code = value; });
    exitProcess(3);
    EXPECT_EQ(code, 3);
    setExitProcessHook(previous);
}

TEST(ExitProcessDeathTest, EndsTheProcessWithTheCode) {
    EXPECT_EXIT(exitProcess(7), testing::ExitedWithCode(7), "");
}
