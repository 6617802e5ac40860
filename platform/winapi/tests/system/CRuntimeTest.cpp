#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

class CRuntimeTest : public testing::Test {
protected:
    void SetUp() override {
        mFolder = std::filesystem::temp_directory_path() / ("winapi-crt-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string contentOf(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Built by hand: std::filesystem converts wide text by the C locale, which knows only ASCII.
    std::wstring widePath(const std::wstring& name) const { return mFolder.wstring() + L"/" + name; }

    std::filesystem::path mFolder;
};

TEST_F(CRuntimeTest, WideNamesReachTheFileSystemAsUtf8) {
    const std::wstring file = widePath(L"Gr\u00F6\u00DFe \u4E2D.bin");
    const std::filesystem::path utf8File = mFolder / "Gr\xC3\xB6\xC3\x9F"
                                                     "e \xE4\xB8\xAD.bin";
    const char bytes[] = {'a', '\n', '\0', 'b', '\r', '\n'};

    FILE* out = _wfsopen(file.c_str(), L"wb", _SH_DENYNO);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::fwrite(bytes, 1, sizeof(bytes), out), sizeof(bytes));
    std::fclose(out);
    EXPECT_EQ(contentOf(utf8File), std::string(bytes, sizeof(bytes)));

    // Text mode writes the same bytes here: there is no line-end translation to undo.
    FILE* appended = _wfopen(file.c_str(), L"at");
    ASSERT_NE(appended, nullptr);
    std::fputs("\n", appended);
    std::fclose(appended);
    EXPECT_EQ(contentOf(utf8File).size(), sizeof(bytes) + 1);

    EXPECT_EQ(_wremove(file.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(utf8File));
    errno = 0;
    EXPECT_EQ(_wremove(file.c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(CRuntimeTest, ModesFollowTheWindowsRules) {
    const std::wstring file = (mFolder / "mode.txt").wstring();
    struct Case {
        const wchar_t* mode;
        bool accepted;
    };
    const Case cases[] = {
        {L"w", true},
        {L"wb", true},
        {L"w+b", true},
        {L"wt", true},
        {L"wbN", true},
        {L"r+", true},
        {L"a+t", true},
        {L"", false},
        {L"q", false},
        {L"wz", false},
        {L"bw", false},
        {L"wx", false}, // "x" refuses the file that the earlier modes made
        {L"w, ccs=UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.mode)));
        errno = 0;
        FILE* stream = _wfopen(file.c_str(), c.mode);
        EXPECT_EQ(stream != nullptr, c.accepted);
        if (stream != nullptr) {
            std::fclose(stream);
        } else {
            EXPECT_EQ(errno, std::wstring(c.mode) == L"wx" ? EEXIST : EINVAL);
        }
    }
}

TEST_F(CRuntimeTest, NamesThatNoFileCanHaveAreRefused) {
    const std::wstring file = widePath(L"lone\xDC00surrogate");
    errno = 0;
    EXPECT_EQ(_wfopen(file.c_str(), L"w"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_wremove(file.c_str()), -1);
    EXPECT_TRUE(std::filesystem::is_empty(mFolder));
    EXPECT_EQ(_wfopen(nullptr, L"r"), nullptr);
}

TEST_F(CRuntimeTest, GetcwdFillsAllocatesOrRefusesAShortBuffer) {
    const std::wstring cwd = std::filesystem::current_path().wstring();
    wchar_t buffer[4096];
    ASSERT_EQ(_wgetcwd(buffer, 4096), buffer);
    EXPECT_EQ(std::wstring(buffer), cwd);

    errno = 0;
    EXPECT_EQ(_wgetcwd(buffer, int(cwd.size())), nullptr);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(_wgetcwd(buffer, int(cwd.size() + 1)), buffer);
    EXPECT_EQ(_wgetcwd(buffer, 0), nullptr);

    wchar_t* allocated = _wgetcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::wstring(allocated), cwd);
    std::free(allocated);
}

TEST(CRuntimeTimeTest, Time64IsTheCalendarTime) {
    const std::time_t before = std::time(nullptr);
    __time64_t stored = 0;
    const __time64_t now = _time64(&stored);
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(stored, now);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GE(_time64(nullptr), now);
}

TEST_F(CRuntimeTest, ReopeningOnAFileRedirectsTheStream) {
    const std::filesystem::path file = mFolder / "redirected.txt";
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    FILE* reopened = _wfreopen(file.wstring().c_str(), L"w", stream);
    ASSERT_EQ(reopened, stream);
    std::fputs("into the file", reopened);
    std::fclose(reopened);
    EXPECT_EQ(contentOf(file), "into the file");
}

} // namespace
