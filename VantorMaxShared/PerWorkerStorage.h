#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/thread/Locks.h"
#include "tulmar/thread/Scheduler.h"

#include <memory>
#include <new>
#include <vector>

namespace Tulmar::Vantor {

/// One `Slot` per worker of a scheduler, and one more, under a lock, for every other thread, so that a parallel
/// loop locks only off the scheduler's own threads.
template <typename Slot> class PerWorkerSlots : public Noncopyable {
public:
    /// Fills every slot with what `make` answers.
    template <typename Make>
    PerWorkerSlots(const Scheduler& scheduler, Make&& make)
        : mScheduler(scheduler) {
        const size_t slots = size_t(scheduler.maxParallelWorkerThreadsCount()) + 1;
        mSlots.reserve(slots);
        for (size_t i = 0; i < slots; ++i) {
            mSlots.push_back(make());
        }
    }

    /// Runs `work` with the calling thread's slot.
    template <typename Work> void withSlot(Work&& work) {
        if (const Optional<i32> worker = mScheduler.getWorkerThreadIndex()) {
            work(mSlots[size_t(*worker) + 1]);
            return;
        }
        LockGuard guard(mSharedSlotLock);
        work(mSlots[0]);
    }

private:
    const Scheduler& mScheduler;
    std::vector<Slot> mSlots;
    SimpleLock mSharedSlotLock;
};

/// One scratch row of `Pixel`s per worker of a scheduler (64-byte aligned, zeroed), and one more, under a lock, for
/// every other thread.
template <typename Pixel> class PerWorkerStorage : public Noncopyable {
public:
    PerWorkerStorage(const Scheduler& scheduler, const i32 width)
        : mRows(scheduler, [width] { return Row(new (std::align_val_t(64)) Pixel[size_t(width)]()); }) {}

    /// Runs `work` with the calling thread's row.
    template <typename Work> void withRow(Work&& work) {
        mRows.withSlot([&](Row& row) { work(row.get()); });
    }

private:
    struct AlignedDelete {
        void operator()(Pixel* row) const { ::operator delete[](row, std::align_val_t(64)); }
    };
    using Row = std::unique_ptr<Pixel[], AlignedDelete>;

    PerWorkerSlots<Row> mRows;
};

} // namespace Tulmar::Vantor
