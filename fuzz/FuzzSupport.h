#pragma once

// Shared by the fuzz targets: a private temporary folder for the inputs that the parsers read from files, and a
// sink that makes every value a parser produced count, so that none of its work is optimised away.

#include "tulmar/io/Path.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tulmar::Fuzz {

/// Writes `data` to one file of a private folder made for this process (removed at exit) and answers its path.
/// Every input of a run lands in the same file, so the run leaves nothing behind.
Io::Path writeInput(const uint8_t* data, size_t size, const std::string& extension);
/// The private folder itself, for parsers that look for further files beside their input.
Io::Path inputFolder();

/// Folds a value into a process-wide checksum that the sanitizers and the optimiser must respect.
void touch(const void* data, size_t bytes);
template <typename T> void touchValue(const T& value) {
    touch(&value, sizeof value);
}

/// The largest image, in pixels, a target lets a decoder size.
inline constexpr int64_t MAX_FUZZ_PIXELS = int64_t(1) << 20;

} // namespace Tulmar::Fuzz
