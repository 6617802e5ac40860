#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or removes an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : mName(name) {
        if (const char* old = std::getenv(name)) {
            mOld = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { mOld ? ::setenv(mName.c_str(), mOld->c_str(), 1) : ::unsetenv(mName.c_str()); }

private:
    std::string mName;
    std::optional<std::string> mOld;
};

TEST(EnvironmentTest, GetFollowsTheWindowsSizeContract) {
    const ScopedVariable variable("WINAPI_TEST_VALUE", "abcd");
    struct Case {
        DWORD bufferSize;
        DWORD result;
        bool copied;
    };
    const Case cases[] = {{0, 5, false}, {4, 5, false}, {5, 4, true}, {64, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        wchar_t buffer[64];
        std::wmemset(buffer, L'#', 64);
        EXPECT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_VALUE", buffer, c.bufferSize), c.result);
        EXPECT_EQ(std::wstring(buffer, c.copied ? 5 : 1), c.copied ? std::wstring(L"abcd\0", 5) : L"#");
    }
    EXPECT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_VALUE", nullptr, 0), 5u);
}

TEST(EnvironmentTest, MissingAndOverlongValuesReadAsMissing) {
    const ScopedVariable missing("WINAPI_TEST_MISSING", nullptr);
    const std::string longValue(32768, 'x');
    const ScopedVariable overlong("WINAPI_TEST_LONG", longValue.c_str());
    const std::string longestValue(32767, 'x');
    const ScopedVariable longest("WINAPI_TEST_LONGEST", longestValue.c_str());

    wchar_t buffer[8];
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_MISSING", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_LONG", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
    EXPECT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_LONGEST", buffer, 8), 32768u);
}

TEST(EnvironmentTest, ConvertsBetweenUtf8AndWideBothWays) {
    const ScopedVariable reset("WINAPI_TEST_TEXT", "Gr\xC3\xBC\xC3\x9F"
                                                   "e \xF0\x9F\x98\x80");
    wchar_t buffer[16];
    ASSERT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_TEXT", buffer, 16), 7u);
    EXPECT_EQ(std::wstring(buffer), L"Gr\u00fc\u00dfe \U0001F600");

    ASSERT_TRUE(SetEnvironmentVariableW(L"WINAPI_TEST_TEXT", L"\u0416ar"));
    EXPECT_STREQ(std::getenv("WINAPI_TEST_TEXT"), "\xD0\x96"
                                                  "ar");
    ASSERT_TRUE(SetEnvironmentVariableW(L"WINAPI_TEST_TEXT", nullptr));
    EXPECT_EQ(std::getenv("WINAPI_TEST_TEXT"), nullptr);
    EXPECT_FALSE(SetEnvironmentVariableW(L"BAD=NAME", L"x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(EnvironmentTest, InvalidUtf8InTheEnvironmentBecomesReplacementCharacters) {
    const ScopedVariable variable("WINAPI_TEST_BROKEN", "a\xFF"
                                                        "b\xE2\x82");
    wchar_t buffer[16];
    ASSERT_EQ(GetEnvironmentVariableW(L"WINAPI_TEST_BROKEN", buffer, 16), 5u);
    EXPECT_EQ(std::wstring(buffer), L"a\uFFFDb\uFFFD\uFFFD");
}

TEST(EnvironmentTest, TempPathIsPerUserWithATrailingSeparator) {
    wchar_t buffer[MAX_PATH + 1];
    {
        const ScopedVariable tmpdir("TMPDIR", "/some/where");
        ASSERT_EQ(GetTempPathW(MAX_PATH + 1, buffer), 12u);
        EXPECT_EQ(std::wstring(buffer), L"/some/where/");
        EXPECT_EQ(GetTempPathW(12, buffer), 13u);
    }
    const ScopedVariable tmpdir("TMPDIR", nullptr);
    const std::wstring expected = L"/tmp/" + std::to_wstring(::getuid()) + L"/";
    ASSERT_EQ(GetTempPathW(MAX_PATH + 1, buffer), expected.size());
    EXPECT_EQ(std::wstring(buffer), expected);
    struct stat info {};
    ASSERT_EQ(::lstat(("/tmp/" + std::to_string(::getuid())).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(EnvironmentTest, ComputerNameReportsItsLengthOrTheSizeNeeded) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
    const DWORD length = DWORD(std::string(host).size());
    ASSERT_GT(length, 0u);

    wchar_t buffer[256];
    DWORD size = 256;
    ASSERT_TRUE(GetComputerNameW(buffer, &size));
    EXPECT_EQ(size, length);
    EXPECT_EQ(std::wstring(buffer).size(), length);

    size = length;
    EXPECT_FALSE(GetComputerNameW(buffer, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, length + 1);
}

} // namespace
