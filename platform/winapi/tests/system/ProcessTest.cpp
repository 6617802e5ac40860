/*
 * Checks process launches that are recorded and scripted instead of run. A test queues process
 * scripts, starts something with ShellExecuteExW or _wspawnv, and then looks at the returned
 * handle, the exit code and the list of launches. Each accepted launch uses up one queued script;
 * with none queued, the process starts and ends at once. Scripts, launches and open handles are
 * global and cleared around each test, so launch indexes start at 0.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

class ProcessTest : public testing::Test {
protected:
    void SetUp() override { WinApiStandIn_ResetProcesses(); }
    void TearDown() override { WinApiStandIn_ResetProcesses(); }

    // The elevated start of the setup program: "runas", keep the handle, minimised.
    static SHELLEXECUTEINFOW elevatedStart(const wchar_t* file, const wchar_t* parameters) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = L"runas";
        // The struct keeps bare pointers, so the strings must outlive it. The callers pass
        // literals.
        info.lpFile = file;
        info.lpParameters = parameters;
        info.lpDirectory = L"/work/setup";
        info.nShow = SW_SHOWMINNOACTIVE;
        return info;
    }
};

TEST_F(ProcessTest, ShellExecuteRecordsTheLaunchAndGivesAProcessToWaitFor) {
    WinApiStandIn_ProcessScript script;
    // Differs from the 1 that exitCode starts with below, so a match proves the value was written
    // by the call.
    script.exitCode = 3010;
    WinApiStandIn_QueueProcessScript(script);

    SHELLEXECUTEINFOW info = elevatedStart(L"/tmp/VC_redist.x64.exe", L"/install /quiet /norestart");
    ASSERT_TRUE(ShellExecuteExW(&info));
    ASSERT_NE(info.hProcess, nullptr);
    // By the convention of ShellExecute, hInstApp holds a value above 32 on success and an error
    // number up to 32 on failure.
    EXPECT_GT(reinterpret_cast<ULONG_PTR>(info.hInstApp), 32u);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 1u);

    // The scripted process has already ended, so the long timeout costs no time.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), DWORD(WAIT_OBJECT_0));
    DWORD exitCode = 1;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 3010u);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);

    // A closed handle is gone for every function.
    EXPECT_FALSE(CloseHandle(info.hProcess));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // The handle value is still in the struct, but waiting on it must fail rather than time out or
    // report an end.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
    EXPECT_FALSE(GetExitCodeProcess(info.hProcess, &exitCode));

    const std::vector<WinApiStandIn_Launch> launches = WinApiStandIn_GetLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].function, L"ShellExecuteExW");
    EXPECT_EQ(launches[0].verb, L"runas");
    EXPECT_EQ(launches[0].file, L"/tmp/VC_redist.x64.exe");
    EXPECT_EQ(launches[0].parameters, L"/install /quiet /norestart");
    EXPECT_EQ(launches[0].directory, L"/work/setup");
    EXPECT_EQ(launches[0].show, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(launches[0].mask, ULONG(SEE_MASK_NOCLOSEPROCESS));
    EXPECT_TRUE(launches[0].started);
}

TEST_F(ProcessTest, ADeclinedStartFailsWithTheScriptedError) {
    WinApiStandIn_ProcessScript declined;
    declined.starts = false;
    WinApiStandIn_QueueProcessScript(declined);

    SHELLEXECUTEINFOW info = elevatedStart(L"/tmp/setup", L"");
    EXPECT_FALSE(ShellExecuteExW(&info));
    // The script sets no error of its own, so the code is the default one for a refused start, the
    // same as when a user cancels the elevation prompt.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANCELLED));
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_LE(reinterpret_cast<ULONG_PTR>(info.hInstApp), 32u);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
    // A declined start is recorded as well, with started false. That sets it apart from a
    // malformed request, which leaves no record.
    ASSERT_EQ(WinApiStandIn_GetLaunches().size(), 1u);
    EXPECT_FALSE(WinApiStandIn_GetLaunches()[0].started);
    // The launch at index 0 never became a process, so there is nothing to end.
    EXPECT_FALSE(WinApiStandIn_EndProcess(0, 0));

    // The script was used up: the next launch starts.
    info = elevatedStart(L"/tmp/setup", L"");
    EXPECT_TRUE(ShellExecuteExW(&info));
    CloseHandle(info.hProcess);
}

TEST_F(ProcessTest, BadRequestsAreRefusedWithoutALaunch) {
    // Each request breaks one rule: no struct size, a null file, an empty file. The parameters are
    // null in all three and are not the reason for the refusal.
    SHELLEXECUTEINFOW noSize = elevatedStart(L"/tmp/setup", nullptr);
    noSize.cbSize = 0;
    SHELLEXECUTEINFOW noFile = elevatedStart(nullptr, nullptr);
    SHELLEXECUTEINFOW emptyFile = elevatedStart(L"", nullptr);
    for (SHELLEXECUTEINFOW* info : {&noSize, &noFile, &emptyFile}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(ShellExecuteExW(info));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_FALSE(ShellExecuteExW(nullptr));
    EXPECT_TRUE(WinApiStandIn_GetLaunches().empty());
}

TEST_F(ProcessTest, WithoutNoCloseProcessThereIsNoHandle) {
    SHELLEXECUTEINFOW info = elevatedStart(L"/tmp/setup", nullptr);
    // Without SEE_MASK_NOCLOSEPROCESS the caller gets no handle, so there is nothing to close and
    // the count of open handles stays 0.
    info.fMask = SEE_MASK_DEFAULT;
    info.nShow = SW_SHOW;
    ASSERT_TRUE(ShellExecuteExW(&info));
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
    EXPECT_EQ(WinApiStandIn_GetLaunches()[0].show, SW_SHOW);
    // Null parameters are recorded as an empty string.
    EXPECT_EQ(WinApiStandIn_GetLaunches()[0].parameters, L"");
}

TEST_F(ProcessTest, ARunningProcessOutlivesTimedWaitsAndEndsAnInfiniteOne) {
    WinApiStandIn_ProcessScript running;
    // Keeps the process running until WinApiStandIn_EndProcess is called for its launch index.
    running.endsAtOnce = false;
    WinApiStandIn_QueueProcessScript(running);
    SHELLEXECUTEINFOW info = elevatedStart(L"/tmp/setup", nullptr);
    ASSERT_TRUE(ShellExecuteExW(&info));

    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), DWORD(WAIT_TIMEOUT));
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    // For a running process the query itself succeeds and gives STILL_ACTIVE in place of an exit
    // code.
    EXPECT_EQ(exitCode, DWORD(STILL_ACTIVE));

    // Starts as a failure, so WAIT_OBJECT_0 can only come from the waiting thread. The variable is
    // read after join, when that thread no longer writes to it.
    DWORD waited = WAIT_FAILED;
    std::thread waiter([&] { waited = WaitForSingleObject(info.hProcess, INFINITE); });
    // Gives launch 0 the exit code 7. The wait may begin before or after this call and must
    // succeed either way. An ASSERT here could return before join, and destroying a joinable
    // thread ends the program.
    EXPECT_TRUE(WinApiStandIn_EndProcess(0, 7));
    waiter.join();
    EXPECT_EQ(waited, DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    // Launch 0 has already ended and launch 1 does not exist, so both calls are refused.
    EXPECT_FALSE(WinApiStandIn_EndProcess(0, 8));
    EXPECT_FALSE(WinApiStandIn_EndProcess(1, 8));
    CloseHandle(info.hProcess);
}

TEST_F(ProcessTest, ResettingForgetsScriptsRecordsAndHandles) {
    WinApiStandIn_ProcessScript running;
    running.endsAtOnce = false;
    WinApiStandIn_QueueProcessScript(running);
    WinApiStandIn_ProcessScript declined;
    declined.starts = false;
    // The launch below takes the running script, which leaves this one queued when the reset
    // comes.
    WinApiStandIn_QueueProcessScript(declined);
    SHELLEXECUTEINFOW info = elevatedStart(L"/tmp/setup", nullptr);
    ASSERT_TRUE(ShellExecuteExW(&info));

    WinApiStandIn_ResetProcesses();
    EXPECT_TRUE(WinApiStandIn_GetLaunches().empty());
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
    // The reset invalidated a handle that was never closed, even though its process was still
    // running.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
    info = elevatedStart(L"/tmp/setup", nullptr);
    EXPECT_TRUE(ShellExecuteExW(&info)); // the declined script is gone
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), DWORD(WAIT_OBJECT_0));
}

TEST_F(ProcessTest, AnUnreadableExitCodeFails) {
    WinApiStandIn_ProcessScript unreadable;
    unreadable.exitCodeReadable = false;
    WinApiStandIn_QueueProcessScript(unreadable);
    SHELLEXECUTEINFOW info = elevatedStart(L"/tmp/setup", nullptr);
    ASSERT_TRUE(ShellExecuteExW(&info));
    DWORD exitCode = 1;
    EXPECT_FALSE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // The failed query left the variable as it was.
    EXPECT_EQ(exitCode, 1u);
    EXPECT_FALSE(GetExitCodeProcess(info.hProcess, nullptr));
    CloseHandle(info.hProcess);
}

TEST_F(ProcessTest, TheCurrentProcessIsAPseudoHandle) {
    const HANDLE self = GetCurrentProcess();
    EXPECT_EQ(self, GetCurrentProcess());
    // Closing the pseudo handle succeeds without effect, whereas waiting on it is refused and a
    // null handle cannot be closed.
    EXPECT_TRUE(CloseHandle(self));
    EXPECT_EQ(WaitForSingleObject(self, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(ProcessTest, SpawnKeepsTheArgumentVectorWhole) {
    // The null entry ends the list and is not recorded. The space, quotes and ampersand have to
    // arrive unchanged as one argument, since the arguments are never joined into a command line.
    const wchar_t* const argv[] = {L"Vantor.exe", L"/scenes/with space/a \"quoted\" & name.vrscene", nullptr};
    // In this mode the result is a process handle in an integer, which the caller has to close; -1
    // means failure.
    const intptr_t process = _wspawnv(_P_NOWAIT, L"/opt/Vantor/Vantor.exe", argv);
    ASSERT_NE(process, -1);
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(process), INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(process)));
    // A detached start returns 0 on success and gives no handle, so the count below stays 0.
    EXPECT_EQ(_wspawnv(_P_DETACH, L"/opt/Vantor/Vantor.exe", argv), 0);
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);

    const std::vector<WinApiStandIn_Launch> launches = WinApiStandIn_GetLaunches();
    ASSERT_EQ(launches.size(), 2u);
    for (const WinApiStandIn_Launch& launch : launches) {
        EXPECT_EQ(launch.function, L"_wspawnv");
        EXPECT_EQ(launch.file, L"/opt/Vantor/Vantor.exe");
        EXPECT_EQ(launch.arguments,
                  (std::vector<std::wstring>{L"Vantor.exe", L"/scenes/with space/a \"quoted\" & name.vrscene"}));
    }
    EXPECT_EQ(launches[0].mode, _P_NOWAIT);
    EXPECT_EQ(launches[1].mode, _P_DETACH);
}

TEST_F(ProcessTest, SpawnRefusesWhatItCannotDo) {
    const wchar_t* const argv[] = {L"tool", nullptr};
    struct Case {
        int mode;
        const wchar_t* program;
        const wchar_t* const* arguments;
    };
    // Unsupported are a start that waits for the end, a null or empty program, and a null argument
    // list.
    const Case cases[] = {{_P_WAIT, L"/bin/tool", argv},
                          {_P_NOWAIT, nullptr, argv},
                          {_P_NOWAIT, L"", argv},
                          {_P_NOWAIT, L"/bin/tool", nullptr}};
    for (const Case& c : cases) {
        // errno is not cleared by a successful call, so it is reset before each case to show that
        // this call set it.
        errno = 0;
        EXPECT_EQ(_wspawnv(c.mode, c.program, c.arguments), -1);
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_TRUE(WinApiStandIn_GetLaunches().empty());

    WinApiStandIn_ProcessScript missing;
    // A well-formed request whose process does not start reports ENOENT, not EINVAL, and is
    // recorded as a launch that did not start.
    missing.starts = false;
    WinApiStandIn_QueueProcessScript(missing);
    errno = 0;
    EXPECT_EQ(_wspawnv(_P_NOWAIT, L"/bin/tool", argv), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(WinApiStandIn_GetLaunches().at(0).started);
}

} // namespace
