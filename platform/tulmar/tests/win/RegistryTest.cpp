/*
 * Checks the Registry helpers against the raw registry calls in both directions: what the helpers
 * write is read raw, and what is written raw is read by the helpers. Key paths are texts that
 * begin with a root's full name and may use either slash. Values can be set only under a key that
 * exists, so createKey comes before setValue. The last test covers the table of install paths by
 * year, which is separate from the registry.
 */
#include "tulmar/win/Registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tulmar::WinApi {
namespace {

class RegistryHelperTest : public testing::Test {
protected:
    // The registry contents outlive a single test, so they are reset on both sides; keys left over
    // would break the checks that a key is missing.
    void SetUp() override { WinApiStandIn_ResetRegistry(); }
    void TearDown() override { WinApiStandIn_ResetRegistry(); }

    // Asks the API directly, without the helper's path conversion, so it shows under which name a
    // key was really stored.
    static bool rawKeyExists(const HKEY root, const wchar_t* subKey) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }
};

TEST_F(RegistryHelperTest, KeyPathsSplitAtTheFirstSeparatorAndUseBackslashes) {
    struct Case {
        const char16_t* path;
        HKEY root;
        const char16_t* subKey;
    };
    // Only the first separator splits root from subkey; later slashes turn into backslashes. The
    // root matches in any letter case, and a path that is just a root, with or without a separator
    // after it, has an empty subkey.
    const Case cases[] = {
        {u"HKEY_CURRENT_USER/SOFTWARE/VantorRenderer/ImageEditor", HKEY_CURRENT_USER,
         u"SOFTWARE\\VantorRenderer\\ImageEditor"},
        {u"HKEY_LOCAL_MACHINE\\SOFTWARE/Microsoft\\FTH", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\FTH"},
        {u"hkey_classes_root/x", HKEY_CLASSES_ROOT, u"x"},
        {u"HKEY_USERS", HKEY_USERS, u""},
        {u"HKEY_CURRENT_CONFIG/", HKEY_CURRENT_CONFIG, u""},
    };
    for (const Case& c : cases) {
        const auto parsed = Registry::parseKeyPath(String(c.path));
        ASSERT_TRUE(parsed.has_value()) << String(c.path);
        EXPECT_EQ(parsed->root, c.root) << String(c.path);
        EXPECT_EQ(parsed->subKey, String(c.subKey)) << String(c.path);
    }
    // The root has to match as a whole: short forms such as HKCU, an empty root before a leading
    // slash and a longer name such as HKEY_CURRENT_USERS are refused.
    for (const char16_t* refused : {u"", u"HKCU/SOFTWARE", u"/HKEY_CURRENT_USER", u"HKEY_CURRENT_USERS/x"}) {
        EXPECT_FALSE(Registry::parseKeyPath(String(refused)).has_value()) << String(refused);
    }
}

TEST_F(RegistryHelperTest, KeysWrittenWithSlashesAreNestedKeys) {
    EXPECT_TRUE(Registry::keyExists(String(u"HKEY_CURRENT_USER/SOFTWARE")));
    EXPECT_FALSE(Registry::keyExists(String(u"HKEY_CURRENT_USER/SOFTWARE/VantorRenderer")));

    const Expected<RegistryKey> key =
        Registry::createKey(String(u"HKEY_CURRENT_USER/SOFTWARE/VantorRenderer/ImageEditor"));
    ASSERT_TRUE(key.hasValue()) << key.error();
    EXPECT_TRUE(rawKeyExists(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer\\ImageEditor"));
    // A forward slash is an ordinary character in a registry key name, so an unconverted path
    // would create one key with a slash in its name instead of two nested ones.
    EXPECT_FALSE(rawKeyExists(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer/ImageEditor"));
    EXPECT_TRUE(Registry::keyExists(String(u"HKEY_CURRENT_USER\\software\\vantorrenderer")));

    const Expected<RegistryKey> refused = Registry::createKey(String(u"HKLM/SOFTWARE"));
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error(), String(u"The registry key \"HKLM/SOFTWARE\" does not start with a known root."));
}

TEST_F(RegistryHelperTest, ACreatedKeyClosesItself) {
    HKEY handle = nullptr;
    {
        Expected<RegistryKey> key = Registry::createKey(String(u"HKEY_CURRENT_USER/SOFTWARE/Vantor"));
        ASSERT_TRUE(key.hasValue());
        RegistryKey moved = std::move(*key);
        // The move leaves the source without a handle, so just one owner closes the key.
        EXPECT_FALSE(key->isOpen());
        handle = moved.handle();
        DWORD size = 0;
        // The missing value is the expected answer here: it shows that the handle is still open,
        // as a closed one would give ERROR_INVALID_HANDLE.
        EXPECT_EQ(RegQueryValueExW(handle, L"x", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    }
    // The handle was copied out of the scope to test it after its owner is gone. Closing it again
    // fails because the destructor has already done so.
    EXPECT_EQ(RegCloseKey(handle), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryHelperTest, ValuesRoundTripAndMissingOnesReadAsNone) {
    const String editor(u"HKEY_CURRENT_USER/SOFTWARE/VantorRenderer/ImageEditor");
    EXPECT_FALSE(Registry::getStringValue(editor, String(u"LastDirectory")).has_value());
    // Setting a value does not create its key, and the failed call leaves none behind, as the next
    // line checks.
    EXPECT_FALSE(Registry::setValue(editor, String(u"LastDirectory"), String(u"/tmp")));
    EXPECT_FALSE(Registry::keyExists(editor));

    ASSERT_TRUE(Registry::createKey(editor).hasValue());
    ASSERT_TRUE(Registry::setValue(editor, String(u"LastDirectory"), String(u"/home/u/\u00c4rger")));
    ASSERT_TRUE(Registry::setValue(editor, String(u"LastDirectory"), String(u"/home/u/Second")));
    // Above the largest signed 32-bit number, so a detour through a signed type would show.
    ASSERT_TRUE(Registry::setValue(editor, String(u"Count"), u32(0xFFFFFFFE)));
    // The second write replaced the first, and value names match in any letter case.
    EXPECT_EQ(Registry::getStringValue(editor, String(u"lastdirectory")), String(u"/home/u/Second"));
    EXPECT_EQ(Registry::getDwordValue(editor, String(u"Count")), u32(0xFFFFFFFE));
    // A value of another type is not a string, and the other way round.
    EXPECT_FALSE(Registry::getStringValue(editor, String(u"Count")).has_value());
    EXPECT_FALSE(Registry::getDwordValue(editor, String(u"LastDirectory")).has_value());

    // What the helper wrote is what a raw reader sees: the text and one terminator.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\VantorRenderer\\ImageEditor", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"LastDirectory", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // The registry counts bytes, not characters: "/home/u/Second" has 14 characters, and the
    // terminator is stored with them.
    EXPECT_EQ(size, (14 + 1) * sizeof(wchar_t));
    RegCloseKey(key);
}

TEST_F(RegistryHelperTest, StringValuesEndAtTheTerminatorOrAtTheStoredSize) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VantorRenderer", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The registry stores the bytes it is given and adds no terminator. With a four-byte wchar_t,
    // 520 bytes are exactly these 130 characters, so the reader has to stop at the stored size.
    const std::vector<wchar_t> unterminated(130, L'p');
    ASSERT_EQ(RegSetValueExW(key, L"Vantor3dsMax2015LoadPath", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(unterminated.data()), 520),
              ERROR_SUCCESS);
    // sizeof covers both halves and the final terminator, but reading ends at the first zero and
    // gives "ab". The type REG_EXPAND_SZ is read as a string too.
    const wchar_t inner[] = L"ab\0cd";
    ASSERT_EQ(RegSetValueExW(key, L"Inner", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(inner), sizeof(inner)),
              ERROR_SUCCESS);
    // One whole character and one byte of the next. The incomplete character is dropped, which
    // leaves "x".
    ASSERT_EQ(RegSetValueExW(key, L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"xy"), sizeof(wchar_t) + 1),
              ERROR_SUCCESS);
    RegCloseKey(key);

    const String path(u"HKEY_LOCAL_MACHINE/Software/VantorRenderer");
    const auto full = Registry::getStringValue(path, String(u"Vantor3dsMax2015LoadPath"));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->size(), i32(520 / sizeof(wchar_t)));
    EXPECT_EQ(Registry::getStringValue(path, String(u"Inner")), String(u"ab"));
    EXPECT_EQ(Registry::getStringValue(path, String(u"Odd")), String(u"x"));
}

TEST(MaxInstallPathTest, AnswersFromTheTable) {
    EXPECT_FALSE(maxInstallPath(2014).has_value());
    setMaxInstallPath(2014, Io::Path(u"/opt/Autodesk/3ds Max 2014"));
    ASSERT_TRUE(maxInstallPath(2014).has_value());
    EXPECT_EQ(*maxInstallPath(2014), Io::Path(u"/opt/Autodesk/3ds Max 2014"));
    EXPECT_FALSE(maxInstallPath(2015).has_value());
    // The table is shared by the whole process, so the entry is removed again; NONE does that.
    setMaxInstallPath(2014, NONE);
    EXPECT_FALSE(maxInstallPath(2014).has_value());
}

} // namespace
} // namespace Tulmar::WinApi
