/*
 * Runs a body over a range of indices by splitting the range into tasks. parallelFor handles a
 * small range itself and otherwise submits one ParallelForTask, whose run gives away the upper
 * half as a new task until the rest fits the grain, then runs that rest. Tasks submitted from a
 * running task become its children, so waiting for the first one covers them all.
 */
#include "tulmar/thread/ParallelFor.h"

#include <algorithm>

namespace Tulmar {

namespace Detail {

// Puts the body behind a shared pointer, so that split tasks share it instead of copying it.
ParallelForTask::ParallelForTask(const i32 first, const i32 end, const i32 grain, ParallelForBody body,
                                 const i32 creatorThreadIndex)
    : ParallelForTask(first, end, grain, makeShared<const ParallelForBody>(std::move(body)), creatorThreadIndex) {}

ParallelForTask::ParallelForTask(const i32 first, const i32 end, const i32 grain,
                                 SharedPtr<const ParallelForBody> body, const i32 creatorThreadIndex)
    : mFirst(first)
    , mEnd(end)
    , mGrain(std::max(grain, 1))
    , mBody(std::move(body))
    , mCreatorThreadIndex(creatorThreadIndex) {}

SharedPtr<Task> ParallelForTask::run() {
    // Outside a scheduler there is nobody to hand a half to: the whole range runs here.
    Scheduler* scheduler = Scheduler::getWorkerThreadScheduler();
    i32 creator = mCreatorThreadIndex;
    i32 end = mEnd;
    // The lower half stays with this task: one new task per split, none for the half that goes on here.
    while (scheduler && i64(end) - i64(mFirst) > mGrain) {
        // Once it is not negative, the index is kept and handed down to every task split off from
        // here.
        if (creator < 0) {
            creator = getWorkerThreadIndex();
        }
        // The i64 difference cannot overflow, even for a range that spans all of i32. For 0 to 100
        // with a grain of 30, this gives away 50 to 100, then 25 to 50, and keeps 0 to 25.
        const i32 middle = i32(mFirst + (i64(end) - i64(mFirst)) / 2);
        scheduler->submit(makeShared<ParallelForTask>(middle, end, mGrain, mBody, creator), SPLIT_PRIORITY);
        end = middle;
    }
    if (i64(end) - i64(mFirst) > 0) {
        (*mBody)(mFirst, end, creator);
    }
    return nullptr;
}

} // namespace Detail

SharedPtr<Task> parallelFor(Scheduler& scheduler, const i32 first, const i32 end, const i32 grain, const i32 priority,
                            const bool wait, Function<void(i32 index)> body) {
    // Runs in the caller even if `wait` is false, and answers null because there is no task;
    // callers must allow for that. An empty or reversed range calls nothing.
    if (i64(end) - i64(first) <= std::max(grain, 1)) {
        for (i32 index = first; index < end; ++index) {
            body(index);
        }
        return nullptr;
    }
    SharedPtr<Task> task = makeShared<Detail::ParallelForTask>(
        first, end, grain, [body = std::move(body)](const i32 from, const i32 to, i32) {
            // Pieces may run at the same time on several threads, so `body` must stand concurrent
            // calls.
            for (i32 index = from; index < to; ++index) {
                body(index);
            }
        });
    scheduler.submit(task, priority);
    if (wait) {
        // Rethrows the first error recorded, in which case no task is returned.
        task->wait();
    }
    return task;
}

} // namespace Tulmar
