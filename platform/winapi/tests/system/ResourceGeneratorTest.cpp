/*
 * Checks how string tables, dialog scripts and plain files become the resources of a module. The
 * first fixture loads a module that was built from the fixture files and reads it back through the
 * Win32 resource calls, comparing with the files or with expected values. The other tests hand
 * text in memory to the parsers and to the writer of wide literals, without a module. A parser
 * reports a problem in the error text of its result, with file name and line, and then returns no
 * entries or dialogs.
 */
#include "ResourceSource.h"

#include <winapi/UiStandIn.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace Tulmar::WinApi::Detail;

// Reads the file in binary mode, so that line ends and zero bytes compare exactly. A file that
// cannot be opened yields an empty string and no failure of its own.
std::string fixture(const char* name) {
    std::ifstream in(std::filesystem::path(WINAPI_FIXTURE_FOLDER) / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The module built with vantor_add_resources from the fixture files, loaded for each test.
class GeneratedResourceTest : public testing::Test {
protected:
    void SetUp() override {
        mModule = LoadLibraryW(std::filesystem::path(WINAPI_RESOURCE_MODULE_PATH).wstring().c_str());
        ASSERT_NE(mModule, nullptr);
    }
    void TearDown() override { FreeLibrary(mModule); }

    std::string resource(LPCWSTR type, LPCWSTR name) const {
        // FindResourceW takes the name before the type, the reverse of this helper's order.
        const HRSRC found = FindResourceW(mModule, name, type);
        EXPECT_NE(found, nullptr) << "missing resource";
        if (found == nullptr) {
            return {};
        }
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(mModule, found)));
        // The length comes from the resource, so zero bytes inside a payload do not cut the string
        // short.
        return std::string(bytes, SizeofResource(mModule, found));
    }

    HMODULE mModule = nullptr;
};

TEST_F(GeneratedResourceTest, TheStringTableIsRegisteredAtLoad) {
    struct Case {
        UINT id;
        std::wstring text;
    };
    // The table's escapes are resolved by the time the module is loaded: 13 holds a real line
    // break and tab, while 14 keeps a backslash followed by the letter n. Expected lengths come
    // from the literals, so the character outside the 16-bit range counts correctly for either
    // width of wchar_t.
    const Case cases[] = {
        {2289, L"Vantor Renderer"},
        {2353, L"VantorTest"},
        {12, L"Gr\u00F6\u00DFe, \"quoted\" and C:\\Program Files\\"},
        {13, L"two\nlines\tand a tab"},
        {14, L"\U0001F600 ?? \\n stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        wchar_t buffer[64] = {};
        // The result counts characters without the terminator, so "VantorTest" gives 10.
        EXPECT_EQ(LoadStringW(mModule, c.id, buffer, 64), int(c.text.size()));
        EXPECT_EQ(std::wstring(buffer), c.text);
    }
    // An empty text is a string of its own, not a missing one.
    const wchar_t* direct = nullptr;
    SetLastError(ERROR_SUCCESS);
    // With a buffer size of 0 the call stores a pointer to the text where the buffer argument
    // points, which is why the address of a pointer is passed. An empty text and an unknown id
    // both return 0, so the pointer and the last error have to tell them apart.
    EXPECT_EQ(LoadStringW(mModule, 9540, reinterpret_cast<LPWSTR>(&direct), 0), 0);
    EXPECT_NE(direct, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    wchar_t buffer[8];
    EXPECT_EQ(LoadStringW(mModule, 1, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(GeneratedResourceTest, FilesBecomeResourcesByteForByte) {
    EXPECT_EQ(resource(RT_RCDATA, L"Localization.csv"), fixture("Localization.csv"));
    EXPECT_EQ(resource(L"FILE", L"IDR_PAYLOAD"), fixture("payload.bin"));
    const std::string name = resource(L"FILENAME", L"IDR_PAYLOAD_NAME");
    // The size is stated independently of the fixture, so the comparison below cannot pass with
    // both sides empty.
    EXPECT_EQ(name.size(), 18u);
    EXPECT_EQ(name, fixture("payload-name.bin"));
    // An empty file still becomes a resource that can be found, with size 0.
    const HRSRC empty = FindResourceW(mModule, L"EMPTY", RT_RCDATA);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(mModule, empty), 0u);
    // The name exists under the type FILE, and a lookup under another type must not find it.
    EXPECT_EQ(FindResourceW(mModule, L"IDR_PAYLOAD", RT_RCDATA), nullptr);
}

TEST_F(GeneratedResourceTest, DialogsOfTheScriptBecomeTemplatesWithTheirControls) {
    // Registering a template again succeeds only when it equals the one the module holds.
    const WinApiStandIn_DialogTemplate rollout{
        DS_SETFONT | WS_CHILD | WS_VISIBLE,
        0,
        L"",
        0,
        0,
        120,
        80,
        {
            {1001, L"CustButton", WS_VISIBLE | WS_TABSTOP, L"Pick", 4, 4, 50, 12},
            {1002, L"BUTTON", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, L"Load \"quoted\"", 60, 4, 50, 12},
            {1003, L"EDIT", WS_VISIBLE | ES_LEFT | WS_TABSTOP | ES_AUTOHSCROLL, L"", 4, 20, 100, 12},
            {1004, L"BUTTON", WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, L"Keep", 4, 36, 60, 10},
            {-1, L"BUTTON", WS_VISIBLE | BS_GROUPBOX, L"Group", 2, 50, 116, 28},
            {1005, L"COMBOBOX", WS_VISIBLE | CBS_SIMPLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, L"", 4, 60, 60,
             50},
            {1006, L"Button", BS_AUTORADIOBUTTON, L"", 70, 60, 40, 10},
        }};
    EXPECT_TRUE(WinApiStandIn_AddDialogTemplate(mModule, MAKEINTRESOURCEW(100), rollout));
    // Differs from the registered template only by its last control. The refusal shows that the
    // controls are compared as well, which gives the successful call above its meaning.
    WinApiStandIn_DialogTemplate other = rollout;
    other.controls.pop_back();
    EXPECT_FALSE(WinApiStandIn_AddDialogTemplate(mModule, MAKEINTRESOURCEW(100), other));

    // This dialog is identified by a name instead of a number, and its title goes beyond ASCII.
    const WinApiStandIn_DialogTemplate named{WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                             0,
                                             L"Gr\u00F6\u00DFe",
                                             10,
                                             20,
                                             100,
                                             40,
                                             {
                                                 {1, L"BUTTON", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", 4,
                                                  4, 40, 14},
                                                 {-1, L"STATIC", WS_VISIBLE | SS_LEFT | WS_GROUP, L"Text", 50, 4, 40,
                                                  8},
                                             }};
    EXPECT_TRUE(WinApiStandIn_AddDialogTemplate(mModule, L"Named", named));
}

TEST(DialogScriptTest, RefusesWhatItCannotReadNamingTheLine) {
    struct Case {
        std::string_view content;
        const char* error;
    };
    const Case cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n", "d.rc:1: only DIALOGEX resources are read; found \"DIALOG\""},
        {"1 DIALOGEX 0, 0, 10\nBEGIN\nEND\n", "d.rc:2: expected \",\" before \"BEGIN\""},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  SLIDER 5, 0, 0, 1, 1\nEND\n",
         "d.rc:3: unknown control statement \"SLIDER\""},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", IDC_OK, 0, 0, 1, 1\nEND\n",
         "d.rc:3: expected a control id (a number or IDC_STATIC), found \"IDC_OK\""},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"open, 1, 0, 0, 1, 1\nEND\n",
         "d.rc:3: a string does not end on its line"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  EDITTEXT 2, 0, 0, 1, 1, ES_LEFT |\n", "d.rc:4: expected a style name or "
                                                                               "number, found \"\""},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n", "d.rc:3: the dialog does not end (END missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const DialogScript script = parseDialogScript(c.content, "d.rc");
        EXPECT_EQ(script.error, c.error);
        EXPECT_TRUE(script.dialogs.empty());
    }
}

TEST(StringTableTest, ReadsEntriesAndSkipsCommentsAndBlankLines) {
    // The byte order mark, the comment and the blank line yield no entry. Only the first comma
    // separates, so the text of 7 keeps its second comma and its trailing blank but loses the
    // carriage return. A # after the comma is ordinary text, and the last line counts without a
    // line break.
    const StringTable table = parseStringTable("\xEF\xBB\xBF# comment\n\n7,a, b \r\n65535,#not a comment\n0,", "t.txt");
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[0].id, 7u);
    EXPECT_EQ(table.entries[0].text, U"a, b ");
    EXPECT_EQ(table.entries[1].id, 65535u);
    EXPECT_EQ(table.entries[1].text, U"#not a comment");
    EXPECT_EQ(table.entries[2].id, 0u);
    EXPECT_EQ(table.entries[2].text, U"");
}

TEST(StringTableTest, RefusesMalformedTablesNamingTheLine) {
    struct Case {
        std::string_view content;
        const char* error;
    };
    const Case cases[] = {
        {"1,a\nno comma\n", "t.txt:2: expected \"<id>,<text>\" with an id from 0 to 65535, found \"no comma\""},
        {"65536,too big\n", "t.txt:1: expected \"<id>,<text>\" with an id from 0 to 65535, found \"65536,too big\""},
        {" 5,blank before the id\n", "t.txt:1: expected \"<id>,<text>\" with an id from 0 to 65535, found \" 5,blank "
                                     "before the id\""},
        {",no id\n", "t.txt:1: expected \"<id>,<text>\" with an id from 0 to 65535, found \",no id\""},
        {"1,a\n\n1,again\n", "t.txt:3: string id 1 appears twice"},
        {"1,bad \\q escape\n", "t.txt:1: unknown escape (only \\n, \\t and \\\\ are understood)"},
        {"1,ends in a backslash\\\n", "t.txt:1: unknown escape (only \\n, \\t and \\\\ are understood)"},
        {"1,\xC3\n", "t.txt:1: the text is not valid UTF-8"},
        {"1,\xC0\xAF overlong\n", "t.txt:1: the text is not valid UTF-8"},
        {"1,\xED\xA0\x80 surrogate\n", "t.txt:1: the text is not valid UTF-8"},
        {std::string_view("1,cut\0off\n", 10), "t.txt:1: the text holds a NUL character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const StringTable table = parseStringTable(c.content, "t.txt");
        EXPECT_EQ(table.error, c.error);
        // Holds even where good lines came first, such as "1,a" in the first case.
        EXPECT_TRUE(table.entries.empty());
    }
}

TEST(StringTableTest, WideLiteralsAreAsciiAndExact) {
    struct Case {
        std::u32string text;
        std::string literal;
    };
    // An octal escape ends after three digits, whereas a hexadecimal one would swallow any hex
    // digit that follows. U+0085 is octal 205, so with the digit 7 behind it the literal reads
    // \2057 and still means two characters. Code points beyond FFFF take the eight-digit form.
    const Case cases[] = {
        {U"plain", "L\"plain\""},
        {U"\"q\" \\", "L\"\\\"q\\\" \\\\\""},
        // A digit after an escape must not become part of it.
        {U"\n1\t2\u00857", "L\"\\0121\\0112\\2057\""},
        {U"\u00E9\u4E2D\U0001F600", "L\"\\u00E9\\u4E2D\\U0001F600\""},
        {U"", "L\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wideLiteral(c.text), c.literal);
    }
}

} // namespace
