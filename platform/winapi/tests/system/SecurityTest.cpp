/*
 * Checks the security calls that a program uses to learn whether it runs as administrator and how
 * its token is elevated. The answers come from a script that a test sets beforehand, including
 * failures of single calls. The teardown puts back a default script and resets the processes, so
 * no test inherits another's settings. Counters of live SIDs and open handles show whether every
 * path gave back what it took.
 */
#include <windows.h>

#include <gtest/gtest.h>

namespace {

class SecurityTest : public testing::Test {
protected:
    void TearDown() override {
        WinApiStandIn_SetSecurityScript({});
        WinApiStandIn_ResetProcesses();
    }

    // The caller has to free the result. With a count of 1 the second number is passed along but
    // is not part of the SID.
    static PSID makeSid(const BYTE count, const DWORD first, const DWORD second) {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        PSID sid = nullptr;
        EXPECT_TRUE(AllocateAndInitializeSid(&authority, count, first, second, 0, 0, 0, 0, 0, 0, &sid));
        return sid;
    }

    // The setup program's test: is the effective token in the Administrators group?
    static bool isAdministrator() {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        PSID administrators = nullptr;
        BOOL member = FALSE;
        const bool allocated =
            AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                     0, &administrators) != FALSE;
        // A null token means the effective token of the calling thread. The check is skipped if
        // there is no SID to test.
        const bool checked = allocated && CheckTokenMembership(nullptr, administrators, &member);
        if (allocated) {
            // FreeSid returns null on success and the pointer itself on failure.
            EXPECT_EQ(FreeSid(administrators), nullptr);
        }
        // A failed call counts as not being an administrator, whatever the script says about
        // membership.
        return checked && member;
    }
};

TEST_F(SecurityTest, MembershipOfTheAdministratorsGroupFollowsTheScript) {
    struct Case {
        bool isAdministrator;
        bool sidAllocationFails;
        bool membershipCheckFails;
        bool answer;
    };
    // In the last two rows the user is an administrator, but one of the calls fails, so the answer
    // must be false.
    const Case cases[] = {
        {true, false, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isAdministrator << c.sidAllocationFails << c.membershipCheckFails);
        WinApiStandIn_SecurityScript script;
        script.isAdministrator = c.isAdministrator;
        script.sidAllocationFails = c.sidAllocationFails;
        script.membershipCheckFails = c.membershipCheckFails;
        WinApiStandIn_SetSecurityScript(script);
        EXPECT_EQ(isAdministrator(), c.answer);
        // Holds on the failure paths too: a failed allocation leaves nothing behind, and a failed
        // check still frees the SID.
        EXPECT_EQ(WinApiStandIn_LiveSidCount(), 0u);
    }
}

TEST_F(SecurityTest, OnlyTheAdministratorsSidIsHeld) {
    struct Case {
        BYTE count;
        DWORD first;
        DWORD second;
    };
    // S-1-5-32-545 (users), S-1-5-32 alone, S-1-5-544-32 (swapped)
    const Case others[] = {{2, 32, 545}, {1, 32, 544}, {2, 544, 32}};
    for (const Case& c : others) {
        PSID sid = makeSid(c.count, c.first, c.second);
        // Starts as TRUE, so the FALSE expected below must have been written by the call.
        BOOL member = TRUE;
        EXPECT_TRUE(CheckTokenMembership(nullptr, sid, &member));
        EXPECT_FALSE(member);
        FreeSid(sid);
    }
    // Uses the same numbers 32 and 544 as the administrators group but another authority, which
    // makes it a different SID.
    SID_IDENTIFIER_AUTHORITY world = {{0, 0, 0, 0, 0, 1}};
    PSID worldSid = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 2, 32, 544, 0, 0, 0, 0, 0, 0, &worldSid));
    BOOL member = TRUE;
    EXPECT_TRUE(CheckTokenMembership(nullptr, worldSid, &member));
    EXPECT_FALSE(member);
    FreeSid(worldSid);
}

TEST_F(SecurityTest, SidsAreCheckedAndFreedOnce) {
    PSID sid = nullptr;
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    // A SID made by this call has one to eight subauthorities, so 0 and 9 lie just outside the
    // range.
    for (const BYTE count : {BYTE(0), BYTE(9)}) {
        EXPECT_FALSE(AllocateAndInitializeSid(&authority, count, 0, 0, 0, 0, 0, 0, 0, 0, &sid));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    sid = makeSid(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
    EXPECT_EQ(WinApiStandIn_LiveSidCount(), 1u);
    EXPECT_EQ(FreeSid(sid), nullptr);
    // The second free fails and hands the pointer back. A freed SID is also refused by the
    // membership check below.
    EXPECT_EQ(FreeSid(sid), sid);
    BOOL member = TRUE;
    EXPECT_FALSE(CheckTokenMembership(nullptr, sid, &member));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_SID));
    EXPECT_EQ(WinApiStandIn_LiveSidCount(), 0u);
}

TEST_F(SecurityTest, ThePrimaryTokenTellsItsElevationType) {
    for (const TOKEN_ELEVATION_TYPE type :
         {TokenElevationTypeDefault, TokenElevationTypeFull, TokenElevationTypeLimited}) {
        WinApiStandIn_SecurityScript script;
        script.elevationType = type;
        WinApiStandIn_SetSecurityScript(script);
        HANDLE token = nullptr;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
        DWORD value = 0;
        DWORD length = 0;
        // The elevation type is written as a four-byte value, which is why a DWORD can receive it.
        EXPECT_TRUE(GetTokenInformation(token, TokenElevationType, &value, sizeof(value), &length));
        EXPECT_EQ(value, DWORD(type));
        EXPECT_EQ(length, 4u);
        EXPECT_TRUE(CloseHandle(token));
    }
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
}

TEST_F(SecurityTest, TokenFailuresGiveTheWindowsErrors) {
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(ULONG_PTR(0x4000)), TOKEN_QUERY, &token));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD value = 0;
    DWORD length = 0;
    // Two bytes are too few for the four-byte value. The call fails but still reports the size it
    // needs.
    EXPECT_FALSE(GetTokenInformation(token, TokenElevationType, &value, 2, &length));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, 4u);
    EXPECT_FALSE(GetTokenInformation(token, TokenGroups, &value, sizeof(value), &length));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // A primary token cannot be asked for membership; only the thread's effective token (null) can.
    PSID sid = makeSid(2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
    BOOL member = FALSE;
    EXPECT_FALSE(CheckTokenMembership(token, sid, &member));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_IMPERSONATION_TOKEN));
    FreeSid(sid);
    // A token is no process: it cannot be waited on.
    EXPECT_EQ(WaitForSingleObject(token, 0), WAIT_FAILED);
    EXPECT_FALSE(GetExitCodeProcess(token, &value));
    CloseHandle(token);
    // The handle was closed on the line before, so the error is about the handle and not about the
    // query.
    EXPECT_FALSE(GetTokenInformation(token, TokenElevationType, &value, sizeof(value), &length));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    // Opened without TOKEN_QUERY, the token cannot be read.
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), 0, &token));
    EXPECT_FALSE(GetTokenInformation(token, TokenElevationType, &value, sizeof(value), &length));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(token);

    WinApiStandIn_SecurityScript script;
    // The token still opens with this setting, so the failure can be seen at the read alone.
    script.tokenReadFails = true;
    WinApiStandIn_SetSecurityScript(script);
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    EXPECT_FALSE(GetTokenInformation(token, TokenElevationType, &value, sizeof(value), &length));
    CloseHandle(token);
    // The read failure stays set in the script, but now the open already fails and there is no
    // token to close.
    script.tokenOpenFails = true;
    WinApiStandIn_SetSecurityScript(script);
    EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    EXPECT_EQ(WinApiStandIn_OpenHandleCount(), 0u);
}

} // namespace
