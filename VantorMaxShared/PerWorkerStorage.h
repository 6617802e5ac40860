#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/thread/Locks.h"
#include "tulmar/thread/Scheduler.h"

#include <memory>
#include <new>
#include <vector>

namespace Tulmar::Vantor {

/// One scratch row of `Pixel`s per worker of a scheduler, and one more, under a lock, for every other thread, so
/// that a parallel loop over bitmap rows locks only off the scheduler's own threads.
template <typename Pixel> class PerWorkerStorage : public Noncopyable {
public:
    PerWorkerStorage(const Scheduler& scheduler, const i32 width)
        : mScheduler(scheduler)
        , mWidth(size_t(width)) {
        const size_t slots = size_t(scheduler.maxParallelWorkerThreadsCount()) + 1;
        for (size_t i = 0; i < slots; ++i) {
            mSlots.emplace_back(new (std::align_val_t(64)) Pixel[mWidth]());
        }
    }

    /// Runs `work` with the calling thread's row.
    template <typename Work> void withRow(Work&& work) {
        if (const Optional<i32> worker = mScheduler.getWorkerThreadIndex()) {
            work(mSlots[size_t(*worker) + 1].get());
            return;
        }
        LockGuard guard(mSharedSlotLock);
        work(mSlots[0].get());
    }

private:
    struct AlignedDelete {
        void operator()(Pixel* row) const { ::operator delete[](row, std::align_val_t(64)); }
    };

    const Scheduler& mScheduler;
    size_t mWidth;
    std::vector<std::unique_ptr<Pixel[], AlignedDelete>> mSlots;
    SimpleLock mSharedSlotLock;
};

} // namespace Tulmar::Vantor
