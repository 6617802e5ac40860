#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePages, Utf8ConvertsBothWaysWithTheWindowsSizeContract) {
    const wchar_t wide[] = L"Vantor \u00e9\U0001F600";
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(needed, 14) << "the terminator counts with -1";
    char small[4];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, small, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    std::string utf8(size_t(needed), 'x');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), needed, nullptr, nullptr), needed);
    EXPECT_EQ(utf8, std::string("Vantor \xC3\xA9\xF0\x9F\x98\x80", 14));

    wchar_t back[16] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), -1, back, 16), 10);
    EXPECT_EQ(std::wstring(back), std::wstring(wide));
}

TEST(CodePages, BrokenTextBecomesReplacementsAndOtherCodePagesAreRefused) {
    const char broken[] = "a\xC0\x80z"; // an overlong NUL
    wchar_t out[8] = {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, broken, 4, out, 8);
    EXPECT_EQ(std::wstring(out, size_t(n)), std::wstring(L"a\uFFFD\uFFFDz"));
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, broken, 4, out, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

} // namespace
