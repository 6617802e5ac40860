/*
 * Writes fuzz inputs to a temporary folder for readers that take a path, and folds result bytes
 * into a checksum so that they are really read. The folder appears on first use and goes at normal
 * exit.
 */
#include "FuzzSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Tulmar::Fuzz {

namespace {

std::atomic<uint64_t> gChecksum{0};

struct InputFolder {
    std::filesystem::path path;
    InputFolder() {
        // mkdtemp overwrites the six X characters in place, so pattern then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~InputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

InputFolder& folder() {
    static InputFolder instance;
    return instance;
}

} // namespace

Io::Path writeInput(const uint8_t* data, const size_t size, const std::string& extension) {
    const std::filesystem::path file = folder().path / ("input." + extension);
    // The temporary stream closes when this statement ends, before the path is returned. A later
    // call with the same extension replaces the contents.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return Io::Path::fromNative(file.string());
}

Io::Path inputFolder() {
    return Io::Path::fromNative(folder().path.string());
}

void touch(const void* data, const size_t bytes) {
    uint64_t sum = gChecksum.load(std::memory_order_relaxed);
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        sum = sum * 31 + p[i];
    }
    gChecksum.store(sum, std::memory_order_relaxed);
}

} // namespace Tulmar::Fuzz
