/*
 * Gives a test a temporary folder and the means to fill it with exact bytes and read files back,
 * so that reader and writer can each be checked against what is on disk.
 */
#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <unistd.h>

/// A folder of its own for each test, removed at the end, and curve files written byte by byte into it.
class CurveFileFolder {
public:
    CurveFileFolder() {
        // current_test_info is null outside a running test, so the object has to be made within
        // one, for instance as a fixture member. Process id and test name together keep parallel
        // test programs apart.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() / (std::string("vantor-curves-") + std::to_string(::getpid()) +
                                                            "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an earlier run with the same process id may have left.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    ~CurveFileFolder() { std::filesystem::remove_all(mFolder); }

    Tulmar::Io::Path path(const std::string& name) const {
        return Tulmar::Io::Path::fromNative((mFolder / name).string());
    }

    /// A file of big-endian 16-bit words, as curve files hold them.
    Tulmar::Io::Path writeWords(const std::string& name, const Tulmar::Stack<int>& words) const {
        Tulmar::Stack<unsigned char> bytes;
        for (const int word : words) {
            // High byte first: 258 becomes 1, 2. Bits above the lowest 16 are dropped.
            bytes.push((unsigned char)(word >> 8));
            bytes.push((unsigned char)(word & 0xff));
        }
        return writeBytes(name, bytes);
    }
    Tulmar::Io::Path writeBytes(const std::string& name, const Tulmar::Stack<unsigned char>& bytes) const {
        std::ofstream file(mFolder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path(name);
    }
    Tulmar::Stack<unsigned char> readBytes(const std::string& name) const {
        std::ifstream file(mFolder / name, std::ios::binary);
        Tulmar::Stack<unsigned char> bytes;
        // `c` is an int so that a byte of 255 stays distinct from EOF. A missing file gives EOF at
        // once and so an empty stack.
        for (int c = file.get(); c != EOF; c = file.get()) {
            bytes.push((unsigned char)c);
        }
        return bytes;
    }

private:
    std::filesystem::path mFolder;
};
