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

/// Bytes currently allocated through tulmarMalloc.
u64 getTulmarAllocatedMemory();
/// The most bytes that were allocated through tulmarMalloc at one time.
u64 getPeakTulmarAllocatedMemory();

} // namespace Tulmar
