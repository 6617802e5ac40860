#pragma once

#include "tulmar/core/Types.h"

#include <cstddef>

namespace Tulmar {

/// Allocates `size` bytes aligned to `alignment` (a power of two; 0 means 16). The memory is
/// counted in the library's allocation statistics until tulmarFree releases it. Throws
/// std::bad_alloc when the system has no memory left; a bad alignment is an internal error.
void* tulmarMalloc(size_t size, size_t alignment = 16);
/// Releases memory from tulmarMalloc; null is ignored.
void tulmarFree(void* pointer) noexcept;

/// Bytes currently allocated through tulmarMalloc. Threads hand their counts over in batches: the calling thread's
/// own allocations are always counted, another thread's latest ones (less than 256 KiB) may not be yet.
u64 getTulmarAllocatedMemory();
/// The most bytes that were allocated through tulmarMalloc at one time, as far as the batched counts show it.
u64 getPeakTulmarAllocatedMemory();

} // namespace Tulmar
