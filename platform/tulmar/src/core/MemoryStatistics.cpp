/*
 * Reads memory figures of the process and the machine from Linux's /proc text files and reports
 * them in bytes. A file that cannot be opened reads as empty text, so its figures come out as NONE
 * instead of failing the call.
 */
#include "tulmar/core/MemoryStatistics.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace Tulmar {

namespace {

std::string readProcFile(const char* path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

namespace Detail {

Optional<u64> procKilobytes(const std::string_view text, const std::string_view key) {
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // The colon must follow the key directly, so a key that is only the start of a longer name
        // does not match; the size test comes first to keep the index in range.
        if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != ':') {
            continue;
        }
        line.remove_prefix(key.size() + 1);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        u64 kilobytes = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // The rest of the line must be exactly " kB": "VmRSS:  2048 kB" gives 2097152. The last
        // test keeps the multiplication by 1024 from overflowing.
        if (error != std::errc() || std::string_view(end, size_t(line.data() + line.size() - end)) != " kB" ||
            kilobytes > UINT64_MAX / 1024) {
            return NONE;
        }
        return kilobytes * 1024;
    }
    return NONE;
}

} // namespace Detail

MemoryStatistics getMemoryStatistics() {
    const std::string status = readProcFile("/proc/self/status");
    const std::string meminfo = readProcFile("/proc/meminfo");
    return MemoryStatistics{
        Detail::procKilobytes(status, "VmRSS"),
        Detail::procKilobytes(status, "VmHWM"),
        Detail::procKilobytes(meminfo, "MemTotal"),
        Detail::procKilobytes(meminfo, "MemAvailable"),
    };
}

} // namespace Tulmar
