#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar {

/// A plain growable array of pointers, for code that keeps its buffer, count and capacity itself.
struct PointerArray {
    void** data = nullptr;
    i32 count = 0;
    i32 capacity = 0;
};

/// Moves the entries into a new buffer of `capacity` pointers from the library allocator and frees the old
/// one; the count stays. Callers grow to max(count + 1, capacity + capacity / 2), as Stack does. A capacity
/// below the count is an internal error.
void growPointerArray(PointerArray& array, i32 capacity);

/// Frees the buffer and empties the array.
void freePointerArray(PointerArray& array) noexcept;

} // namespace Tulmar
