#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

#include <string_view>

namespace Tulmar {

/// Memory figures in bytes; a figure the system does not give is empty.
struct MemoryStatistics {
    /// Resident memory of this process, and its peak.
    Optional<u64> processUsed;
    Optional<u64> processPeak;
    /// Physical memory of the system, and what is still available to programs.
    Optional<u64> systemTotal;
    Optional<u64> systemFree;
};

/// Reads the figures from /proc/self/status and /proc/meminfo.
MemoryStatistics getMemoryStatistics();

namespace Detail {
/// The value of a "Key:   1234 kB" line of a /proc file, in bytes.
Optional<u64> procKilobytes(std::string_view text, std::string_view key);
} // namespace Detail

} // namespace Tulmar
