/*
 * Manages the raw storage of a pointer array; growing copies the pointers, not what they point to.
 */
#include "tulmar/core/PointerArray.h"

#include "tulmar/core/Exception.h"
#include "tulmar/core/Memory.h"

#include <algorithm>

namespace Tulmar {

void growPointerArray(PointerArray& array, const i32 capacity) {
    if (capacity < array.count) {
        TULMAR_STOP();
    }
    // Allocated before the old block is freed, so a failed allocation leaves the array unchanged.
    auto** data = static_cast<void**>(tulmarMalloc(sizeof(void*) * size_t(capacity), alignof(void*)));
    std::copy_n(array.data, array.count, data);
    tulmarFree(array.data);
    array.data = data;
    array.capacity = capacity;
}

void freePointerArray(PointerArray& array) noexcept {
    tulmarFree(array.data);
    array = PointerArray();
}

} // namespace Tulmar
