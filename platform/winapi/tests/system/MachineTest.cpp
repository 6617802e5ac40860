#include <windows.h>

#include <gtest/gtest.h>

namespace {

class MachineTest : public testing::Test {
protected:
    void TearDown() override { WinApiStandIn_SetMachineScript({}); }

    // Installs a fresh script with only the version fields set, so values from an earlier script
    // do not carry over.
    static void setVersion(const DWORD major, const DWORD minor, const WORD servicePack, const DWORD build = 7601) {
        WinApiStandIn_MachineScript script;
        script.majorVersion = major;
        script.minorVersion = minor;
        script.servicePackMajor = servicePack;
        script.buildNumber = build;
        WinApiStandIn_SetMachineScript(script);
    }

    // The setup program's question: Windows 6.1 (7) with service pack 0 or newer?
    static BOOL isWindows7OrNewer() {
        OSVERSIONINFOEXW wanted{};
        wanted.dwOSVersionInfoSize = sizeof(wanted);
        wanted.dwMajorVersion = 6;
        wanted.dwMinorVersion = 1;
        wanted.wServicePackMajor = 0;
        // Each call returns the mask with one more field's test added, so the result has to be
        // passed on to the next call.
        DWORDLONG mask = 0;
        mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
        // The field list must name the same three fields that got a test in the mask, as a listed
        // field without a test makes the call fail with ERROR_BAD_ARGUMENTS.
        return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask);
    }
};

TEST_F(MachineTest, VersionPartsAreComparedMostSignificantFirst) {
    struct Case {
        DWORD major;
        DWORD minor;
        WORD servicePack;
        bool passes;
    };
    // The first part that differs decides. For 10.0 the major 10 > 6 passes and minor 0 < 1 no
    // longer counts; for 6.0 SP2 the majors are equal and minor 0 < 1 fails, whatever the service
    // pack.
    const Case cases[] = {
        {10, 0, 0, true}, // a lower minor version under a higher major one still passes
        {6, 3, 0, true},  {6, 1, 0, true}, {6, 1, 1, true}, {6, 0, 2, false}, {5, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " SP" << c.servicePack);
        setVersion(c.major, c.minor, c.servicePack);
        // A passing check must leave the last error alone, which shows only if it is cleared
        // first.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(isWindows7OrNewer(), c.passes ? TRUE : FALSE);
        EXPECT_EQ(GetLastError(), c.passes ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_OLD_WIN_VERSION));
    }
    // The default machine is new enough.
    WinApiStandIn_SetMachineScript({});
    EXPECT_TRUE(isWindows7OrNewer());
}

TEST_F(MachineTest, OtherTestsAndFieldsOfTheVersionCheck) {
    setVersion(6, 1, 0, 7601);
    struct Case {
        DWORD type;
        BYTE condition;
        DWORD major;
        DWORD minor;
        DWORD build;
        BOOL passes;
    };
    // The numbers are the wanted version, and the machine, 6.1 build 7601, is the left side of the
    // comparison. VER_LESS with 6.2 passes since 6.1 < 6.2. In the row with 5.9 the minor 9 is
    // ignored because only the major field is named.
    const Case cases[] = {
        {VER_MAJORVERSION | VER_MINORVERSION, VER_EQUAL, 6, 1, 0, TRUE},
        {VER_MAJORVERSION | VER_MINORVERSION, VER_EQUAL, 6, 2, 0, FALSE},
        {VER_MAJORVERSION | VER_MINORVERSION, VER_LESS, 6, 2, 0, TRUE},
        {VER_MAJORVERSION | VER_MINORVERSION, VER_GREATER, 6, 1, 0, FALSE},
        {VER_MAJORVERSION | VER_MINORVERSION, VER_LESS_EQUAL, 6, 1, 0, TRUE},
        {VER_MAJORVERSION, VER_GREATER, 5, 9, 0, TRUE},
        {VER_BUILDNUMBER, VER_GREATER_EQUAL, 0, 0, 7601, TRUE},
        {VER_BUILDNUMBER, VER_GREATER_EQUAL, 0, 0, 7602, FALSE},
    };
    for (const Case& c : cases) {
        OSVERSIONINFOEXW wanted{};
        wanted.dwOSVersionInfoSize = sizeof(wanted);
        wanted.dwMajorVersion = c.major;
        wanted.dwMinorVersion = c.minor;
        wanted.dwBuildNumber = c.build;
        // All fields in c.type get the same condition in one call.
        const DWORDLONG mask = VerSetConditionMask(0, c.type, c.condition);
        EXPECT_EQ(VerifyVersionInfoW(&wanted, c.type, mask), c.passes)
            << "type " << c.type << " condition " << int(c.condition);
    }
}

TEST_F(MachineTest, AVersionCheckWithoutItsTestsIsRefused) {
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof(wanted);
    wanted.dwMajorVersion = 6;
    // A mask with a test for the major version alone, used below both as an incomplete request and
    // as the expected result of a replacement.
    const DWORDLONG majorOnly = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    struct Case {
        DWORD type;
        DWORDLONG mask;
    };
    const Case cases[] = {
        {0, majorOnly},                                   // no field
        {VER_MAJORVERSION | VER_MINORVERSION, majorOnly}, // the minor version has no test
        {0x40, VerSetConditionMask(0, 0x40, VER_EQUAL)},  // a field the check does not know
    };
    for (const Case& c : cases) {
        // Cleared in each round, so the code left by the previous case cannot satisfy the check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(VerifyVersionInfoW(&wanted, c.type, c.mask));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_ARGUMENTS));
    }
    // Setting a field's test again replaces it.
    DWORDLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, VER_LESS);
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    // Merging the two conditions would give 4 | 3 = 7 for the field, while replacing gives 3, as
    // in majorOnly.
    EXPECT_EQ(mask, majorOnly);
}

TEST_F(MachineTest, Wow64AnswersForTheOwnProcess) {
    struct Case {
        BOOL isWow64;
        bool fails;
    };
    // The last case scripts TRUE together with a failing query, so a flag that stays FALSE proves
    // the failed call wrote nothing.
    for (const Case& c : {Case{TRUE, false}, Case{FALSE, false}, Case{TRUE, true}}) {
        WinApiStandIn_MachineScript script;
        script.isWow64 = c.isWow64;
        script.wow64QueryFails = c.fails;
        WinApiStandIn_SetMachineScript(script);
        BOOL flag = FALSE;
        EXPECT_EQ(IsWow64Process(GetCurrentProcess(), &flag), c.fails ? FALSE : TRUE);
        EXPECT_EQ(flag, c.fails ? FALSE : c.isWow64); // a failed call leaves the preset flag
    }
    BOOL flag = FALSE;
    // A handle other than that of the current process is refused.
    EXPECT_FALSE(IsWow64Process(reinterpret_cast<HANDLE>(ULONG_PTR(0x4000)), &flag));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(MachineTest, CpuidReportsSse41FromTheScript) {
    constexpr int SSE41 = 1 << 19;
    int info[4] = {-1, -1, -1, -1};
    __cpuid(info, 1);
    // The array holds EAX, EBX, ECX and EDX in that order, and bit 19 of ECX in leaf 1 reports
    // SSE4.1.
    EXPECT_EQ(info[2] & SSE41, SSE41);
    __cpuid(info, 0);
    // Leaf 0 returns the highest supported leaf in EAX. It must be at least 1 for a caller to go
    // on and ask for the feature bits.
    EXPECT_EQ(info[0], 1);

    WinApiStandIn_MachineScript script;
    script.hasSse41 = false;
    WinApiStandIn_SetMachineScript(script);
    __cpuidex(info, 1, 0);
    EXPECT_EQ(info[2] & SSE41, 0);
    // Or-ing the other three registers gives 0 only if each of them is 0.
    EXPECT_EQ(info[0] | info[1] | info[3], 0);
}

} // namespace
