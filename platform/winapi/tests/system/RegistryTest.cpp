#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { WinApiStandIn_ResetRegistry(); }
    void TearDown() override {
        // Close results are not checked here, because some tests reset the registry while handles
        // in this list are still open.
        for (const HKEY key : mOpen) {
            RegCloseKey(key);
        }
        WinApiStandIn_ResetRegistry();
    }

    HKEY create(const HKEY root, const wchar_t* path) {
        HKEY key = nullptr;
        // EXPECT is used because a fatal ASSERT can only stand in a function that returns void.
        // The handle goes into the list, so a test must not close it itself.
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        mOpen.push_back(key);
        return key;
    }

    // Hands the status back instead of checking it, so that tests can expect a failure. Only a
    // handle from a successful open is listed for closing. The default access is for reading, so a
    // test that writes through the handle has to ask for more.
    LSTATUS open(const HKEY root, const wchar_t* path, HKEY& key, const REGSAM access = KEY_READ) {
        const LSTATUS status = RegOpenKeyExW(root, path, 0, access, &key);
        if (status == ERROR_SUCCESS) {
            mOpen.push_back(key);
        }
        return status;
    }

    static void setString(const HKEY key, const wchar_t* name, const std::wstring& text) {
        // The size is in bytes and counts the terminator: "abc" gives 4 * sizeof(wchar_t), and an
        // empty text still stores one wchar_t.
        const auto bytes = DWORD((text.size() + 1) * sizeof(wchar_t));
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the value unset.
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes),
                  ERROR_SUCCESS);
    }

    static void setDword(const HKEY key, const wchar_t* name, const DWORD value) {
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)),
                  ERROR_SUCCESS);
    }

    static std::wstring readString(const HKEY key, const wchar_t* name) {
        wchar_t buffer[256] = {};
        // The call is offered one wchar_t less than the zeroed buffer holds. The last element
        // therefore stays zero, and the returned text ends even if the stored value has no
        // terminator. At most 255 characters fit.
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, DWORD(REG_SZ));
        return buffer;
    }

private:
    std::vector<HKEY> mOpen;
};

TEST_F(RegistryTest, KeyAndValueNamesCompareCaseInsensitively) {
    const HKEY written = create(HKEY_LOCAL_MACHINE, L"Software\\VantorRenderer");
    setString(written, L"StandaloneInstallPath", L"/opt/vantor");

    HKEY read = nullptr;
    ASSERT_EQ(open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\vantorrenderer", read), ERROR_SUCCESS);
    EXPECT_EQ(readString(read, L"standaloneinstallpath"), L"/opt/vantor");

    // Writing under another spelling replaces the value instead of adding a second one.
    setString(written, L"STANDALONEINSTALLPATH", L"/opt/other");
    EXPECT_EQ(readString(read, L"StandaloneInstallPath"), L"/opt/other");
    wchar_t name[64];
    DWORD length = 64;
    // Index 0 is the one value the key should hold. Had the second spelling added another, index 1
    // would return it.
    EXPECT_EQ(RegEnumValueW(read, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, SlashIsAnOrdinaryCharacterOfKeyNames) {
    create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH");
    HKEY key = nullptr;
    // Without backslashes the whole path is the name of a single key directly under the root, and
    // no such key was created.
    EXPECT_EQ(open(HKEY_LOCAL_MACHINE, L"SOFTWARE/Microsoft/FTH", key), ERROR_FILE_NOT_FOUND);

    create(HKEY_CURRENT_USER, L"SOFTWARE\\a/b");
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\a/b", key), ERROR_SUCCESS);
    // Here "a" and "b" are two levels, while the key made above is one level named "a/b".
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\a\\b", key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, OpenAndCreateReportMissingKeysAndDisposition) {
    HKEY key = nullptr;
    // SOFTWARE exists right after a reset, without any create.
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE", key), ERROR_SUCCESS);
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\Missing", key), ERROR_FILE_NOT_FOUND);
    // A leading backslash is reported as a bad path, not as a key that could not be found.
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"\\SOFTWARE", key), ERROR_BAD_PATHNAME);

    DWORD disposition = 0;
    HKEY made = nullptr;
    // One call creates both Vantor and Editor. The next create can therefore name just the
    // intermediate key, in another case, and must report it as existing.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Vantor\\Editor", 0, nullptr, 0, KEY_WRITE, nullptr, &made,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    // This handle did not come from the create helper, so the teardown does not know it and the
    // test closes it here.
    RegCloseKey(made);
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, L"software\\vantor", 0, nullptr, 0, KEY_WRITE, nullptr, &made, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(made);

    // A reset drops the created keys but leaves the tree with its initial SOFTWARE key, as the two
    // opens below show.
    WinApiStandIn_ResetRegistry();
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\Vantor", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE", key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, QueryFollowsTheByteSizeContract) {
    const HKEY key = create(HKEY_LOCAL_MACHINE, L"Software\\VantorRenderer");
    setString(key, L"Path", L"abc");
    // Three letters and the terminator, in bytes.
    const DWORD stored = 4 * sizeof(wchar_t);

    DWORD size = 0;
    DWORD type = 0;
    // A null data pointer asks for size and type alone and succeeds, even though size goes in as
    // 0.
    EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, stored);
    EXPECT_EQ(type, DWORD(REG_SZ));

    wchar_t small[2] = {L'x', L'y'};
    // The size goes in as the buffer's capacity and comes back as what the value needs: room for
    // two characters goes in, the size of four comes out, along with ERROR_MORE_DATA.
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, stored);

    // Four elements hold "abc" and its terminator with nothing to spare, so an exact fit must
    // count as success.
    wchar_t exact[4];
    size = sizeof(exact);
    EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(exact), L"abc");

    EXPECT_EQ(RegQueryValueExW(key, L"Other", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A data buffer without a size pointer is refused, since the call could not know how much room
    // there is.
    EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, QueryReturnsTheStoredBytesWithoutAddingATerminator) {
    // A full 520-byte string with no terminator: a reader that trusts a terminator reads past it.
    const HKEY key = create(HKEY_LOCAL_MACHINE, L"Software\\VantorRenderer");
    std::vector<BYTE> value(520);
    for (size_t i = 0; i < value.size(); ++i) {
        // Letters from A to Z over and over, so there is no zero byte anywhere in the value.
        value[i] = BYTE('A' + i % 26);
    }
    ASSERT_EQ(RegSetValueExW(key, L"Vantor3dsMax2015LoadPath", 0, REG_SZ, value.data(), DWORD(value.size())),
              ERROR_SUCCESS);

    // The 80 extra bytes and the filler 0xEE, which is no letter, make a write past the value
    // visible: byte 520 must still hold the filler after the query.
    std::vector<BYTE> buffer(600, 0xEE);
    DWORD size = DWORD(buffer.size());
    ASSERT_EQ(RegQueryValueExW(key, L"Vantor3dsMax2015LoadPath", nullptr, nullptr, buffer.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 520u);
    EXPECT_TRUE(std::equal(value.begin(), value.end(), buffer.begin()));
    EXPECT_EQ(buffer[520], 0xEE);
}

TEST_F(RegistryTest, EnumeratesValuesInWriteOrderWithTypes) {
    const HKEY key = create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH\\State");
    setString(key, L"first.exe", L"x");
    setDword(key, L"second", 7);
    // The empty name stands for the key's default value. It was written last and must also be
    // enumerated last, not moved to the front.
    setString(key, L"", L"default");

    struct Expected {
        const wchar_t* name;
        DWORD type;
    };
    const Expected expected[] = {{L"first.exe", REG_SZ}, {L"second", REG_DWORD}, {L"", REG_SZ}};
    for (DWORD i = 0; i < 3; ++i) {
        wchar_t name[32];
        // The length goes in as the capacity in characters, terminator included, and comes out as
        // the name's length without it. For "second" 32 goes in and 6 comes out, so it has to be
        // set again in each round.
        DWORD length = 32;
        DWORD type = 0;
        DWORD size = 0;
        ASSERT_EQ(RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(std::wstring(name), expected[i].name);
        EXPECT_EQ(length, std::wcslen(expected[i].name));
        EXPECT_EQ(type, expected[i].type);
    }
    DWORD number = 0;
    DWORD size = sizeof(number);
    wchar_t name[32];
    DWORD length = 32;
    // Index 1 is the DWORD written second, so this call has to deliver the data along with the
    // name.
    ASSERT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 7u);

    length = 6; // "second" needs 7 with its terminator
    EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // The capacity is ample again, so the failure below can only come from index 3, one past the
    // last value.
    length = 32;
    EXPECT_EQ(RegEnumValueW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, HandlesCarryTheirAccessAndDieWhenClosed) {
    create(HKEY_CURRENT_USER, L"SOFTWARE\\Vantor");
    HKEY readOnly = nullptr;
    // Opened without the helper because the test closes this handle itself and then checks what a
    // closed handle does.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Vantor", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExW(readOnly, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    DWORD size = 0;
    // The value "v" was never stored, so a handle that still worked would give
    // ERROR_FILE_NOT_FOUND. The different error shows that the handle itself is refused.
    EXPECT_EQ(RegQueryValueExW(readOnly, L"v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
    // The predefined roots are not opened by the test, yet closing one reports success.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

// Gives each test a folder of its own on top of the registry reset. The process id and the test
// name in the folder's name keep tests apart when several processes run them at the same time.
class RegistryFileTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        mFolder =
            std::filesystem::temp_directory_path() / ("winapi-registry-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could bear the same name.
        // Some tests count the files in a folder and need it to start empty.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override {
        std::filesystem::remove_all(mFolder);
        RegistryTest::TearDown();
    }
    // Returns a temporary string. Calling c_str() on it within the same call is fine, but the
    // pointer must not be kept beyond that statement.
    std::string file(const char* name) const { return (mFolder / name).string(); }

    std::filesystem::path mFolder;
};

TEST_F(RegistryFileTest, SaveAndLoadKeepKeysValuesAndExactBytes) {
    const HKEY editor = create(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer\\ImageEditor");
    setString(editor, L"LastDirectory", L"/home/u/Bilder \u00e4\u4e2d");
    // The file format separates fields with tabs and entries with line breaks, and a backslash
    // starts an escape. A name with all three comes back whole only if saving escapes them and
    // loading undoes it.
    setDword(editor, L"odd\tname\\with\nbreaks", 0xDEADBEEF);
    // A key without values has to be written too. The last check of this test looks for it.
    create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Empty\\Key");
    // Binary data that includes zero and 255, the two ends of the byte range, must keep its length
    // and its type.
    const BYTE raw[] = {0, 9, 10, 13, 92, 255};
    ASSERT_EQ(RegSetValueExW(editor, L"raw", 0, REG_BINARY, raw, sizeof(raw)), ERROR_SUCCESS);

    ASSERT_EQ(WinApiStandIn_SaveRegistry(file("registry").c_str()), ERROR_SUCCESS);
    WinApiStandIn_ResetRegistry();
    ASSERT_EQ(WinApiStandIn_LoadRegistry(file("registry").c_str()), ERROR_SUCCESS);

    HKEY key = nullptr;
    ASSERT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer\\ImageEditor", key), ERROR_SUCCESS);
    EXPECT_EQ(readString(key, L"LastDirectory"), L"/home/u/Bilder \u00e4\u4e2d");
    DWORD number = 0;
    DWORD size = sizeof(number);
    ASSERT_EQ(
        RegQueryValueExW(key, L"odd\tname\\with\nbreaks", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 0xDEADBEEF);
    BYTE back[16] = {};
    size = sizeof(back);
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"raw", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    ASSERT_EQ(size, sizeof(raw));
    EXPECT_EQ(std::memcmp(back, raw, sizeof(raw)), 0);
    EXPECT_EQ(open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Empty\\Key", key), ERROR_SUCCESS);
}

TEST_F(RegistryFileTest, AMissingOrMalformedFileLeavesTheTreeUnchanged) {
    const HKEY key = create(HKEY_CURRENT_USER, L"SOFTWARE\\Kept");
    setDword(key, L"v", 5);

    EXPECT_EQ(WinApiStandIn_LoadRegistry(file("absent").c_str()), ERROR_FILE_NOT_FOUND);
    // A V line holds name, type and hex data, separated by tabs, below the K line of its key. The
    // first two entries fail on the header and the others on a later line. In the duplicate case
    // "a" and "A" clash because value names ignore case.
    const char* malformed[] = {
        "",
        "NotARegistry 1\n",
        "VantorRegistry 1\nV\tname\t1\t00\n",                        // value before any key
        "VantorRegistry 1\nK\tHKEY_NOWHERE\n",                       // unknown root
        "VantorRegistry 1\nK\tHKEY_CURRENT_USER\nV\tname\t4\t0g\n",  // bad hex
        "VantorRegistry 1\nK\tHKEY_CURRENT_USER\nV\tname\t4\t012\n", // half a byte
        "VantorRegistry 1\nK\tHKEY_CURRENT_USER\nV\tname\tfour\t00\n",
        "VantorRegistry 1\nK\tHKEY_CURRENT_USER\nV\tbad\\q\t1\t00\n",         // unknown escape
        "VantorRegistry 1\nK\tHKEY_CURRENT_USER\nV\ta\t1\t00\nV\tA\t1\t00\n", // duplicate value
        "VantorRegistry 1\nK\tHKEY_CURRENT_USER\t\n",                         // empty key name
        "VantorRegistry 1\nX\n",
    };
    for (const char* content : malformed) {
        SCOPED_TRACE(content);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. Binary mode keeps the line breaks as written.
        std::ofstream(file("bad"), std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(WinApiStandIn_LoadRegistry(file("bad").c_str()), ERROR_INVALID_DATA);
        HKEY kept = nullptr;
        // Several of the files begin with a valid header and key line. The kept key must survive
        // those too, so the loader may not clear the tree before it has accepted the whole file.
        ASSERT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\Kept", kept), ERROR_SUCCESS);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(kept, L"v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    }
}

TEST_F(RegistryFileTest, SaveReplacesTheFileWholeOrFailsWithoutTouchingIt) {
    create(HKEY_CURRENT_USER, L"SOFTWARE\\First");
    ASSERT_EQ(WinApiStandIn_SaveRegistry(file("registry").c_str()), ERROR_SUCCESS);
    // Without this reset the second save would contain First as well, and the check after the load
    // would prove nothing.
    WinApiStandIn_ResetRegistry();
    create(HKEY_CURRENT_USER, L"SOFTWARE\\Second");
    ASSERT_EQ(WinApiStandIn_SaveRegistry(file("registry").c_str()), ERROR_SUCCESS);
    // One entry means that the second save reused the name and left no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder), std::filesystem::directory_iterator()), 1);

    ASSERT_EQ(WinApiStandIn_LoadRegistry(file("registry").c_str()), ERROR_SUCCESS);
    HKEY key = nullptr;
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\First", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\Second", key), ERROR_SUCCESS);

    // An explicit save does not create folders, unlike the automatic writes in the next test.
    EXPECT_EQ(WinApiStandIn_SaveRegistry(file("no-such-folder/registry").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "no-such-folder"));
}

// The registry outlives the process as on Windows: with the user's configuration folder set, every created key and
// written value leaves the whole tree in that folder's file, made with its folders, for the user's next process.
TEST_F(RegistryFileTest, WritesKeepTheTreeInTheUsersConfigurationFolder) {
    const std::filesystem::path config = mFolder / "config";
    const std::filesystem::path kept = config / "winapi-standin" / "registry";
    // This variable takes precedence over the configuration folder, so it must be unset for the
    // first half of the test.
    ASSERT_EQ(unsetenv("WINAPI_STANDIN_REGISTRY"), 0);
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    const HKEY editor = create(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer\\ImageEditor");
    EXPECT_TRUE(std::filesystem::exists(kept)) << "a created key";
    setString(editor, L"LastDirectory", L"/renders");
    // Opening and reading change nothing and write nothing.
    std::filesystem::remove(kept);
    HKEY again = nullptr;
    // Full access is needed for the write further down. It also shows that the right to write does
    // not by itself cause a save.
    ASSERT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer\\ImageEditor", again, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(readString(again, L"LastDirectory"), L"/renders");
    EXPECT_FALSE(std::filesystem::exists(kept));
    setString(again, L"LastDirectory", L"/renders/final");
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()), {}), 1) << "no partial file";

    // Set empty, the variable keeps the tree in memory only.
    ASSERT_EQ(setenv("WINAPI_STANDIN_REGISTRY", "", 1), 0);
    std::filesystem::remove(kept);
    setString(again, L"LastDirectory", L"/elsewhere");
    EXPECT_FALSE(std::filesystem::exists(kept));
    unsetenv("XDG_CONFIG_HOME");

    WinApiStandIn_ResetRegistry();
    // The variable takes effect while the process runs: this test has it unset, then empty, then
    // set to a path, and the next write follows the new setting.
    ASSERT_EQ(setenv("WINAPI_STANDIN_REGISTRY", file("named").c_str(), 1), 0);
    create(HKEY_CURRENT_USER, L"SOFTWARE\\Named");
    // Emptied before the reset, so nothing more is kept in the named file and the load reads what
    // the create left there.
    ASSERT_EQ(setenv("WINAPI_STANDIN_REGISTRY", "", 1), 0);
    WinApiStandIn_ResetRegistry();
    ASSERT_EQ(WinApiStandIn_LoadRegistry(file("named").c_str()), ERROR_SUCCESS);
    HKEY named = nullptr;
    EXPECT_EQ(open(HKEY_CURRENT_USER, L"SOFTWARE\\Named", named), ERROR_SUCCESS) << "the file the variable names";
}

} // namespace
