/*
 * Gives tests a temporary folder together with helpers that write and read files in it. SetUp()
 * creates the folder before the test body and TearDown() deletes it with its contents, so a
 * subclass that overrides either must call the base version.
 */
#pragma once

#include "tulmar/io/Path.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tulmar::Testing {

/// A folder of its own for each test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id together with the suite and test names keeps tests that run at the same
        // time in separate folders.
        mFolder = std::filesystem::temp_directory_path() /
                  ("tintlib-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    Io::Path path(const std::string& name) const { return Io::Path::fromNative((mFolder / name).string()); }

    void writeBytes(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the caller goes on. Binary mode keeps line ends unchanged.
        std::ofstream(mFolder / name, std::ios::binary) << bytes;
    }
    std::string readBytes(const std::string& name) const {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(mFolder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// Writes an image through OpenImageIO; `values` are the file's rows from the top, channel by channel.
    template <typename T>
    void writeImage(const std::string& name, const i32 width, const i32 height, const i32 channels,
                    const OIIO::TypeDesc type, const std::vector<T>& values) const {
        const std::string file = (mFolder / name).string();
        std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(file);
        // A failed ASSERT leaves just this function; the calling test continues.
        ASSERT_TRUE(out);
        OIIO::ImageSpec spec(width, height, channels, type);
        // Store the colours as given, not divided by alpha.
        spec.attribute("oiio:UnassociatedAlpha", 1);
        ASSERT_TRUE(out->open(file, spec));
        // Reads through a bare pointer, so T must match `type` and `values` must hold width *
        // height * channels elements.
        ASSERT_TRUE(out->write_image(type, values.data()));
        ASSERT_TRUE(out->close());
    }

private:
    std::filesystem::path mFolder;
};

} // namespace Tulmar::Testing
