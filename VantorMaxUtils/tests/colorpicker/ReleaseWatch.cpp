/*
 * Replaces the program's global allocation functions so that a test can learn whether chosen heap
 * blocks were freed. The array and sized forms of delete forward to the plain one, which looks the
 * block up among the watched slots before freeing it. Slots start as not released, so a test that
 * fills only some of them has to clear the watches first.
 */
#include "ReleaseWatch.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace ColorPickerTest {

namespace {

std::array<std::atomic<void*>, WATCHED_BLOCKS> watched{};
std::array<std::atomic<bool>, WATCHED_BLOCKS> released{};

void markReleased(void* block) {
    for (std::size_t i = 0; block != nullptr && i < WATCHED_BLOCKS; ++i) {
        // Set anew in each round, because a failed exchange overwrites it with the slot's content.
        void* expected = block;
        // Swapping the pointer for null claims the slot once, so a later block at the same address
        // is not counted.
        if (watched[i].compare_exchange_strong(expected, nullptr)) {
            released[i] = true;
        }
    }
}

} // namespace

void watchRelease(const std::size_t slot, void* block) {
    // Reset before the pointer is stored; in the other order a release in between would be marked
    // and then lost.
    released[slot] = false;
    watched[slot] = block;
}

bool allWatchedReleased() {
    for (const std::atomic<bool>& each : released) {
        if (!each) {
            return false;
        }
    }
    return true;
}

void clearWatches() {
    for (std::size_t i = 0; i < WATCHED_BLOCKS; ++i) {
        watched[i] = nullptr;
        // An empty slot counts as released, so a test may watch fewer than 100 blocks.
        released[i] = true;
    }
}

} // namespace ColorPickerTest

// The program's plain allocation functions, over malloc as the library's own are, so that a release can be seen.
void* operator new(const std::size_t size) {
    // A request for zero bytes must still give a non-null pointer, which malloc(0) need not do.
    if (void* block = std::malloc(size != 0 ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](const std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* block) noexcept {
    // Marked before the free, since afterwards another thread could be handed the same address.
    ColorPickerTest::markReleased(block);
    std::free(block);
}

void operator delete[](void* block) noexcept {
    ::operator delete(block);
}

void operator delete(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    ::operator delete(block);
}
