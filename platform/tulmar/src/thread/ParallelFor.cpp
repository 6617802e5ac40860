#include "tulmar/thread/ParallelFor.h"

#include <algorithm>

namespace Tulmar {

namespace Detail {

ParallelForTask::ParallelForTask(const i32 first, const i32 end, const i32 grain, ParallelForBody body,
                                 const i32 creatorThreadIndex)
    : mFirst(first)
    , mEnd(end)
    , mGrain(std::max(grain, 1))
    , mBody(std::move(body))
    , mCreatorThreadIndex(creatorThreadIndex) {}

SharedPtr<Task> ParallelForTask::run() {
    const i64 count = i64(mEnd) - i64(mFirst);
    if (count <= 0) {
        return nullptr;
    }
    // Outside a scheduler there is nobody to hand a half to: the whole range runs here.
    Scheduler* scheduler = Scheduler::getWorkerThreadScheduler();
    if (count <= mGrain || !scheduler) {
        mBody(mFirst, mEnd, mCreatorThreadIndex);
        return nullptr;
    }
    const i32 creator = mCreatorThreadIndex >= 0 ? mCreatorThreadIndex : getWorkerThreadIndex();
    const i32 middle = i32(mFirst + count / 2);
    scheduler->submit(makeShared<ParallelForTask>(middle, mEnd, mGrain, mBody, creator), SPLIT_PRIORITY);
    return makeShared<ParallelForTask>(mFirst, middle, mGrain, mBody, creator);
}

} // namespace Detail

SharedPtr<Task> parallelFor(Scheduler& scheduler, const i32 first, const i32 end, const i32 grain, const i32 priority,
                            const bool wait, Function<void(i32 index)> body) {
    if (i64(end) - i64(first) <= std::max(grain, 1)) {
        for (i32 index = first; index < end; ++index) {
            body(index);
        }
        return nullptr;
    }
    SharedPtr<Task> task = makeShared<Detail::ParallelForTask>(first, end, grain, [body](i32 from, i32 to, i32) {
        for (i32 index = from; index < to; ++index) {
            body(index);
        }
    });
    scheduler.submit(task, priority);
    if (wait) {
        task->wait();
    }
    return task;
}

} // namespace Tulmar
