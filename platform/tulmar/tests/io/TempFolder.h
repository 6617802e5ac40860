/*
 * Gives a test its own folder, with helpers to name, write and read files in it. SetUp and
 * TearDown run around each test, so tests share no files through it.
 */
#pragma once

#include "tulmar/io/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

/// A fresh folder for one test, removed with everything in it afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tulmar-io-XXXXXX").string();
        // mkdtemp replaces the six X in place, so `pattern` holds the real name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = Tulmar::Io::Path::fromNative(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder.toStd()); }

    const Tulmar::Io::Path& folder() const { return mFolder; }
    Tulmar::Io::Path at(const Tulmar::String& relative) const { return mFolder / Tulmar::Io::Path(relative); }

    static void writeBytes(const Tulmar::Io::Path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.toStd().parent_path());
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // at once.
        std::ofstream(path.toStd(), std::ios::binary) << bytes;
    }
    static std::string readBytes(const Tulmar::Io::Path& path) {
        const Tulmar::Expected<std::string> bytes = Tulmar::Io::readWholeFile(path);
        // The marker keeps a failed read from passing as an empty file.
        return bytes ? *bytes : std::string("<unreadable>");
    }

private:
    Tulmar::Io::Path mFolder;
};
