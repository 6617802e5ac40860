#pragma once

#include "tulmar/core/Types.h"

#include <atomic>
#include <cstddef>

namespace Tulmar::Vantor::StandIn {

/// How often a call of the stand-in ran, for tests. Threads that call at once count in padded slots picked by
/// thread, so that they do not contend for one cache line; the count is the sum of the slots.
class CallCounter {
public:
    void count() { mSlots[threadSlot()].calls.fetch_add(1, std::memory_order_relaxed); }
    u64 total() const {
        u64 sum = 0;
        for (const Slot& slot : mSlots) {
            sum += slot.calls.load(std::memory_order_relaxed);
        }
        return sum;
    }

private:
    static constexpr size_t SLOTS = 64;
    struct alignas(64) Slot {
        std::atomic<u64> calls{0};
    };

    static size_t threadSlot() {
        static std::atomic<size_t> next{0};
        thread_local const size_t slot = next.fetch_add(1, std::memory_order_relaxed) % SLOTS;
        return slot;
    }

    Slot mSlots[SLOTS];
};

} // namespace Tulmar::Vantor::StandIn
