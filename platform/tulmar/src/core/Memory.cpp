#include "tulmar/core/Memory.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Tulmar {

namespace {

/// Sits right before every block handed out, so tulmarFree needs only the pointer.
struct Header {
    void* base;
    size_t size;
};

std::atomic<u64> gAllocated{0};
std::atomic<u64> gPeak{0};

size_t roundUp(const size_t value, const size_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

} // namespace

void* tulmarMalloc(const size_t size, size_t alignment) {
    if (alignment == 0) {
        alignment = 16;
    }
    TULMAR_ASSERT((alignment & (alignment - 1)) == 0);
    alignment = std::max(alignment, alignof(Header));
    const size_t offset = roundUp(sizeof(Header), alignment);
    if (size > SIZE_MAX - offset - alignment) {
        throw std::bad_alloc();
    }
    void* base = std::aligned_alloc(alignment, roundUp(offset + size, alignment));
    if (!base) {
        throw std::bad_alloc();
    }
    Byte* user = static_cast<Byte*>(base) + offset;
    *reinterpret_cast<Header*>(user - sizeof(Header)) = Header{base, size};

    const u64 now = gAllocated.fetch_add(size, std::memory_order_relaxed) + size;
    u64 peak = gPeak.load(std::memory_order_relaxed);
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return user;
}

void tulmarFree(void* pointer) noexcept {
    if (!pointer) {
        return;
    }
    const Header header = *reinterpret_cast<const Header*>(static_cast<Byte*>(pointer) - sizeof(Header));
    gAllocated.fetch_sub(header.size, std::memory_order_relaxed);
    std::free(header.base);
}

u64 getTulmarAllocatedMemory() {
    return gAllocated.load(std::memory_order_relaxed);
}

u64 getPeakTulmarAllocatedMemory() {
    return gPeak.load(std::memory_order_relaxed);
}

} // namespace Tulmar
