/*
 * Checks string and binary resources that are registered by hand at run time and read back through
 * the Win32 calls. The fixture registers a module without resources for each test and removes it
 * afterwards, so ids and names can be reused between tests. Binary data is reached in steps: a
 * find gives a handle, which together with its module leads to the size and the bytes. The last
 * test loads a library that brings its own strings.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class ResourceTest : public testing::Test {
protected:
    void SetUp() override { mModule = WinApiStandIn_RegisterModule(L"ResourceHolder.dlr", nullptr); }
    void TearDown() override { WinApiStandIn_RemoveFakeModule(mModule); }

    HINSTANCE mModule = nullptr;
};

TEST_F(ResourceTest, LoadStringCopiesTruncatesOrPointsIntoTheTable) {
    ASSERT_TRUE(WinApiStandIn_AddStringResource(mModule, 2289, L"Vantor Renderer"));
    ASSERT_TRUE(WinApiStandIn_AddStringResource(mModule, 9540, L""));

    wchar_t buffer[32];
    EXPECT_EQ(LoadStringW(mModule, 2289, buffer, 32), 15);
    EXPECT_EQ(std::wstring(buffer), L"Vantor Renderer");
    // The buffer size includes the terminator, so 7 leaves room for the six letters of "Vantor".
    EXPECT_EQ(LoadStringW(mModule, 2289, buffer, 7), 6);
    EXPECT_EQ(std::wstring(buffer), L"Vantor");

    const wchar_t* direct = nullptr;
    // Size 0 asks for a pointer to the stored text instead of a copy. The next line passes the
    // length of 15 explicitly and so does not depend on a terminator.
    EXPECT_EQ(LoadStringW(mModule, 2289, reinterpret_cast<LPWSTR>(&direct), 0), 15);
    EXPECT_EQ(std::wstring(direct, 15), L"Vantor Renderer");

    EXPECT_EQ(LoadStringW(mModule, 9540, buffer, 32), 0);
    EXPECT_EQ(std::wstring(buffer), L"");
    EXPECT_EQ(LoadStringW(mModule, 1, buffer, 32), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceTest, RegisteringAgainAcceptsOnlyTheSameContent) {
    ASSERT_TRUE(WinApiStandIn_AddStringResource(mModule, 5, L"same"));
    EXPECT_TRUE(WinApiStandIn_AddStringResource(mModule, 5, L"same"));
    EXPECT_FALSE(WinApiStandIn_AddStringResource(mModule, 5, L"other"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));

    const char data[] = "abc";
    ASSERT_TRUE(WinApiStandIn_AddResource(mModule, L"FILE", L"IDR_A", data, 3));
    const HRSRC first = FindResourceW(mModule, L"IDR_A", L"FILE");
    const void* bytes = LockResource(LoadResource(mModule, first));
    // Type and name ignore case, so this is the same resource with the same bytes and is accepted.
    EXPECT_TRUE(WinApiStandIn_AddResource(mModule, L"file", L"idr_a", data, 3));
    // Same length, but the last byte differs.
    EXPECT_FALSE(WinApiStandIn_AddResource(mModule, L"FILE", L"IDR_A", "abd", 3));
    // Neither attempt may replace the entry: handles and data pointers obtained earlier have to
    // stay valid.
    EXPECT_EQ(FindResourceW(mModule, L"IDR_A", L"FILE"), first);
    EXPECT_EQ(LockResource(LoadResource(mModule, first)), bytes);
}

TEST_F(ResourceTest, BinaryResourcesAreFoundByTypeAndName) {
    const std::string csv = "English,German\n\"a, b\",c\n";
    ASSERT_TRUE(WinApiStandIn_AddResource(mModule, RT_RCDATA, L"Localization.csv", csv.data(), DWORD(csv.size())));
    // The data starts with a zero byte, so its size has to be given as a number.
    ASSERT_TRUE(WinApiStandIn_AddResource(mModule, L"FILE", MAKEINTRESOURCEW(101), "\0\1\2", 3));
    ASSERT_TRUE(WinApiStandIn_AddResource(mModule, L"FILE", L"EMPTY", nullptr, 0));

    const HRSRC table = FindResourceW(mModule, L"LOCALIZATION.CSV", RT_RCDATA);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(SizeofResource(mModule, table), csv.size());
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(mModule, table))), csv.size()), csv);

    struct Lookup {
        LPCWSTR name;
        LPCWSTR type;
        DWORD size;
        DWORD error;
    };
    // "#101" is the text form of the integer name 101. The last two rows differ in their error:
    // FILE exists without that name, while the type FILENAME does not exist at all.
    const Lookup lookups[] = {
        {MAKEINTRESOURCEW(101), L"FILE", 3, ERROR_SUCCESS},
        {L"#101", L"file", 3, ERROR_SUCCESS},
        {L"EMPTY", L"FILE", 0, ERROR_SUCCESS},
        {L"IDR_MISSING", L"FILE", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {L"Localization.csv", L"FILENAME", 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Lookup& lookup : lookups) {
        SetLastError(ERROR_SUCCESS);
        const HRSRC found = FindResourceW(mModule, lookup.name, lookup.type);
        EXPECT_EQ(found != nullptr, lookup.error == ERROR_SUCCESS);
        EXPECT_EQ(GetLastError(), lookup.error);
        if (found != nullptr) {
            EXPECT_EQ(SizeofResource(mModule, found), lookup.size);
            // Applies to the empty resource too, which has size 0 but still locks to a pointer.
            EXPECT_NE(LockResource(LoadResource(mModule, found)), nullptr);
        }
    }

    // A resource handle of one module means nothing to another.
    const HINSTANCE other = WinApiStandIn_RegisterModule(L"Other.dlr", nullptr);
    EXPECT_EQ(LoadResource(other, table), nullptr);
    EXPECT_EQ(SizeofResource(other, table), 0u);
    WinApiStandIn_RemoveFakeModule(other);
}

TEST(ModuleResourceTest, ALibraryRegistersItsOwnStringTableAtLoad) {
    const HMODULE module = LoadLibraryW(std::filesystem::path(WINAPI_TEST_MODULE_PATH).wstring().c_str());
    ASSERT_NE(module, nullptr);
    wchar_t buffer[32];
    EXPECT_EQ(LoadStringW(module, 7, buffer, 32), 15);
    EXPECT_EQ(std::wstring(buffer), L"from the module");
    // The same id fails on the program's own module, so the string belongs to the library that
    // registered it.
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 7, buffer, 32), 0);
    FreeLibrary(module);
}

} // namespace
