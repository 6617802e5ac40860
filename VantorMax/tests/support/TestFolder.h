/*
 * Gives a test a directory of its own under the system's temporary directory, made by the
 * constructor and removed with its contents by the destructor. Files are written and read back in
 * binary mode, so line ends survive unchanged.
 */
#pragma once

#include "tulmar/io/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Tulmar::Vantor {

/// A private folder for one test, removed afterwards.
class TestFolder {
public:
    TestFolder() {
        std::random_device random;
        mRoot = std::filesystem::temp_directory_path() / ("vantor-max-" + std::to_string(random()));
        std::filesystem::create_directories(mRoot);
    }
    ~TestFolder() {
        // Taking an error code keeps a failed removal from throwing out of the destructor, which
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& root() const { return mRoot; }
    // Without a name this is the folder itself with a trailing slash; "a.txt" gives root/a.txt
    // without one.
    Io::Path path(const std::string& name = {}) const {
        return Io::Path::fromNative((name.empty() ? mRoot : mRoot / name).string() + (name.empty() ? "/" : ""));
    }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(mRoot / name, std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream file(mRoot / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path mRoot;
};

} // namespace Tulmar::Vantor
