/*
 * Gives each test its own directory under the system's temporary folder and deletes it after the
 * test. Paths come from at(), which only joins names and creates nothing, so a test has to write a
 * file before reading it.
 */
#pragma once

#include "tulmar/io/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

/// A fresh folder for one test, removed with everything in it afterwards.
class FilesTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-files-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // only after this call and must be turned into mFolder afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = Tulmar::Io::Path::fromNative(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder.toStd()); }

    Tulmar::Io::Path at(const Tulmar::String& name) const { return mFolder / Tulmar::Io::Path(name); }

    static void writeBytes(const Tulmar::Io::Path& path, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written out before the caller opens the file. Binary mode keeps \r\n and other bytes
        // unchanged.
        std::ofstream(path.toStd(), std::ios::binary) << bytes;
    }

private:
    Tulmar::Io::Path mFolder;
};
