#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

#include <cstddef>

namespace Tulmar {

struct ProcessorInformation {
    /// Processors online, at least 1.
    i32 processorCount = 1;
};

ProcessorInformation getSystemProcessorInformation();

/// The MD5 digest of `size` bytes as 32 lower-case hexadecimal digits.
String getMd5AsString(const void* data, size_t size);

/// Fills `buffer` with `size` bytes from the kernel's secure random source; throws Exception
/// when the source fails.
void secureRandom(void* buffer, size_t size);

} // namespace Tulmar
