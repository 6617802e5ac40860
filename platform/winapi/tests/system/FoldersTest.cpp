#include <bcrypt.h>
#include <sddl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class FoldersTest : public testing::Test {
protected:
    // Scratch folder of the running test. Expected paths are built from it, and teardown deletes
    // it with everything inside.
    fs::path root;

    void SetUp() override {
        root = fs::temp_directory_path() / ("winapi-folders-" + std::to_string(::getpid()));
        // A killed run that had the same process id may have left files here. They would turn an
        // expected success into ERROR_ALREADY_EXISTS.
        fs::remove_all(root);
        fs::create_directories(root);
        WinApiStandIn_ResetCreatedDirectories();
    }
    void TearDown() override {
        fs::remove_all(root);
        WinApiStandIn_ResetCreatedDirectories();
    }
    // Widens the path one char at a time without decoding, which is right only while the temp path
    // and the name are ASCII.
    std::wstring path(const std::string& name) const {
        const std::string text = (root / name).string();
        return std::wstring(text.begin(), text.end());
    }
    // Keeps just the nine permission bits, as st_mode also holds the file type. If stat fails, the
    // test is marked failed and the zeroed struct makes the result 0.
    static mode_t modeOf(const fs::path& folder) {
        struct stat info {};
        EXPECT_EQ(::stat(folder.c_str(), &info), 0);
        return info.st_mode & 0777;
    }
};

TEST_F(FoldersTest, AFolderWithADescriptorIsPrivateAndTheDescriptorIsRecorded) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)",
                                                                     SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    ASSERT_TRUE(CreateDirectoryW(path("private").c_str(), &attributes));
    ASSERT_TRUE(CreateDirectoryW(path("plain").c_str(), nullptr));
    EXPECT_EQ(LocalFree(descriptor), nullptr);
    EXPECT_EQ(modeOf(root / "private"), 0700u);
    // At least one bit for group or others must be left: a folder of mode 0755, for example, gives
    // 0055. The result depends on the umask of the run.
    EXPECT_NE(modeOf(root / "plain") & 0077, 0u);
    const std::vector<WinApiStandIn_CreatedDirectory> made = WinApiStandIn_GetCreatedDirectories();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].path, path("private"));
    EXPECT_EQ(made[0].securityDescriptor, L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    EXPECT_TRUE(made[0].created);
    // Null attributes are recorded as an empty descriptor text.
    EXPECT_EQ(made[1].securityDescriptor, L"");
}

TEST_F(FoldersTest, FailuresGiveTheCodesOfWindows) {
    ASSERT_TRUE(CreateDirectoryW(path("a").c_str(), nullptr));
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // loop runs.
    std::ofstream(root / "file") << "x";
    struct Case {
        std::wstring path;
        DWORD error;
    };
    // The cases are an existing folder, a missing parent, a parent that is a file, and an empty
    // path.
    for (const Case& c : std::vector<Case>{{path("a"), ERROR_ALREADY_EXISTS},
                                           {path("missing/b"), ERROR_PATH_NOT_FOUND},
                                           {path("file/b"), ERROR_PATH_NOT_FOUND},
                                           {L"", ERROR_PATH_NOT_FOUND}}) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_FALSE(CreateDirectoryW(c.path.c_str(), nullptr));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The address of a plain int stands for a pointer that no conversion call returned. The call
    // must fail before it makes a folder, yet the attempt still appears as the last record, with
    // created false.
    int notADescriptor = 0;
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), &notADescriptor, FALSE};
    EXPECT_FALSE(CreateDirectoryW(path("c").c_str(), &attributes));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_SECURITY_DESCR));
    EXPECT_FALSE(fs::exists(root / "c"));
    EXPECT_FALSE(WinApiStandIn_GetCreatedDirectories().back().created);
}

TEST_F(FoldersTest, OnlyAnEmptyFolderIsRemoved) {
    ASSERT_TRUE(CreateDirectoryW(path("a").c_str(), nullptr));
    std::ofstream(root / "a" / "file") << "x";
    EXPECT_FALSE(RemoveDirectoryW(path("a").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    fs::remove(root / "a" / "file");
    EXPECT_TRUE(RemoveDirectoryW(path("a").c_str()));
    // The folder went away in the call above, so the repeat reports a missing file rather than a
    // folder that is not empty.
    EXPECT_FALSE(RemoveDirectoryW(path("a").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(SecurityDescriptorTest, TheTextFormIsCheckedAndKept) {
    struct Case {
        const wchar_t* text;
        bool valid;
    };
    // The refused texts are, in order: empty, an entry with five fields instead of six, a missing
    // closing bracket, an unknown section letter, an owner without a value, and a lower-case flag.
    for (const Case& c : std::vector<Case>{{L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", true},
                                           {L"O:BAG:SYD:(A;;GA;;;S-1-5-32-544)", true},
                                           {L"D:", true},
                                           {L"S:(AU;SAFA;FA;;;WD)", true},
                                           {L"", false},
                                           {L"D:(A;;FA;;BA)", false},
                                           {L"D:(A;;FA;;;BA", false},
                                           {L"X:(A;;FA;;;BA)", false},
                                           {L"O:", false},
                                           {L"D:p(A;;FA;;;BA)", false}}) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // Comparing with FALSE turns the BOOL into a bool that can be matched against c.valid.
        EXPECT_EQ(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.text, SDDL_REVISION_1, &descriptor, nullptr) !=
                      FALSE,
                  c.valid);
        if (c.valid) {
            EXPECT_EQ(WinApiStandIn_SecurityDescriptorText(descriptor), c.text);
            EXPECT_EQ(LocalFree(descriptor), nullptr);
        } else {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        }
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A valid text is still refused when the revision is not SDDL_REVISION_1, which is 1.
    EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:", 2, &descriptor, nullptr));
    int other = 0;
    // LocalFree hands back its argument when it fails, here because the address was never
    // allocated by a conversion.
    EXPECT_EQ(LocalFree(&other), &other);
    // Each valid case freed its descriptor, so a count above zero would point to a failed
    // conversion that left one behind.
    EXPECT_EQ(WinApiStandIn_LiveSecurityDescriptorCount(), 0u);
}

TEST(RandomTest, TheSystemGeneratorFillsTheBufferAndOthersAreRefused) {
    unsigned char first[32] = {};
    unsigned char second[32] = {};
    ASSERT_EQ(BCryptGenRandom(nullptr, first, sizeof(first), BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_SUCCESS);
    ASSERT_EQ(BCryptGenRandom(nullptr, second, sizeof(second), BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_SUCCESS);
    // Two independent draws of 32 bytes are equal with a chance of 1 in 2^256, so equality means
    // the buffers were not filled at random.
    EXPECT_NE(std::string(first, first + 32), std::string(second, second + 32));
    // Without the system generator flag an algorithm handle is needed, and the null one is
    // refused.
    EXPECT_EQ(BCryptGenRandom(nullptr, first, sizeof(first), 0), STATUS_INVALID_HANDLE);
    EXPECT_EQ(BCryptGenRandom(nullptr, nullptr, 4, BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_INVALID_PARAMETER);
    // The switch is global and no fixture resets it. The checks up to the reset are EXPECTs, which
    // carry on after a failure, so the reset is reached.
    WinApiStandIn_SetRandomFails(true);
    unsigned char untouched[4] = {};
    EXPECT_EQ(BCryptGenRandom(nullptr, untouched, 4, BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_UNSUCCESSFUL);
    EXPECT_EQ(std::string(untouched, untouched + 4), std::string(4, '\0'));
    WinApiStandIn_SetRandomFails(false);
}

} // namespace
