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

/// The bytes of all threads' flushed counts; the threads' own counts are added to it in batches, so that threads
/// allocating at once do not contend for one cache line on every allocation.
std::atomic<i64> gAllocated{0};
std::atomic<u64> gPeak{0};
/// A thread's count moves into `gAllocated` once it differs from zero by this much.
constexpr i64 FLUSH_BYTES = i64(1) << 18;

void raisePeak(const i64 now) {
    if (now <= 0) {
        return;
    }
    u64 peak = gPeak.load(std::memory_order_relaxed);
    while (u64(now) > peak && !gPeak.compare_exchange_weak(peak, u64(now), std::memory_order_relaxed)) {
    }
}

/// The bytes this thread allocated (or freed, when negative) that `gAllocated` does not hold yet; handed over when
/// the thread ends.
struct ThreadCount {
    i64 bytes = 0;

    void add(const i64 delta) {
        bytes += delta;
        if (bytes >= FLUSH_BYTES || bytes <= -FLUSH_BYTES) {
            flush();
        }
    }
    void flush() {
        raisePeak(gAllocated.fetch_add(bytes, std::memory_order_relaxed) + bytes);
        bytes = 0;
    }
    ~ThreadCount() { flush(); }
};

thread_local ThreadCount tCount;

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

    tCount.add(i64(size));
    return user;
}

void tulmarFree(void* pointer) noexcept {
    if (!pointer) {
        return;
    }
    const Header header = *reinterpret_cast<const Header*>(static_cast<Byte*>(pointer) - sizeof(Header));
    tCount.add(-i64(header.size));
    std::free(header.base);
}

u64 getTulmarAllocatedMemory() {
    return u64(std::max<i64>(0, gAllocated.load(std::memory_order_relaxed) + tCount.bytes));
}

u64 getPeakTulmarAllocatedMemory() {
    raisePeak(i64(getTulmarAllocatedMemory()));
    return gPeak.load(std::memory_order_relaxed);
}

} // namespace Tulmar
