#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A folder holding a writable file, a read-only file and a sub-folder.
class FileAttributesTest : public testing::Test {
protected:
    void SetUp() override {
        mRoot = std::filesystem::temp_directory_path() / ("winapi-attributes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mRoot / "folder");
        std::ofstream(mRoot / "file.txt") << "x";
        std::ofstream(mRoot / "readonly.txt") << "x";
        std::filesystem::permissions(mRoot / "readonly.txt", std::filesystem::perms::owner_read);
    }
    void TearDown() override {
        std::filesystem::permissions(mRoot, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(mRoot);
    }

    // Built by hand: std::filesystem converts wide text by the C locale, which knows only ASCII.
    std::wstring path(const std::wstring& relative) const { return mRoot.wstring() + L"/" + relative; }

    std::filesystem::path mRoot;
};

TEST_F(FileAttributesTest, ReportsFoldersFilesAndReadOnlyFiles) {
    struct Case {
        std::wstring relative;
        DWORD attributes;
    };
    const Case cases[] = {
        {L"folder", FILE_ATTRIBUTE_DIRECTORY},
        {L"folder/", FILE_ATTRIBUTE_DIRECTORY},
        {L"file.txt", FILE_ATTRIBUTE_NORMAL},
        {L"readonly.txt", FILE_ATTRIBUTE_READONLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(GetFileAttributesW(path(c.relative).c_str()), c.attributes);
    }
}

TEST_F(FileAttributesTest, MissingPathsGiveTheWindowsErrors) {
    struct Case {
        std::wstring fullPath;
        DWORD error;
    };
    const Case cases[] = {
        {path(L"missing.txt"), ERROR_FILE_NOT_FOUND},
        {path(L"folder/missing/"), ERROR_FILE_NOT_FOUND},
        {path(L"missing/file.txt"), ERROR_PATH_NOT_FOUND},
        {path(L"file.txt/inside"), ERROR_PATH_NOT_FOUND},
        {L"", ERROR_PATH_NOT_FOUND},
        {L"\\\\server\\share\\Vantor", ERROR_BAD_NETPATH},
        {path(std::wstring(300, L'n')), ERROR_INVALID_NAME},
        // A lone surrogate cannot be part of a file name here; it must not be replaced by another character.
        {path(L"bad\xD800name"), ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullPath);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileAttributesW(c.fullPath.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(FileAttributesTest, AFolderThatMayNotBeSearchedIsAccessDenied) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    std::filesystem::permissions(mRoot, std::filesystem::perms::none);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileAttributesW(path(L"file.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

} // namespace
