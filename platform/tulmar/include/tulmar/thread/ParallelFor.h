#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/thread/Scheduler.h"
#include "tulmar/thread/Task.h"

namespace Tulmar {

namespace Detail {

/// Work of a parallel loop on the sub-range [first, end). `creatorThreadIndex` is the worker
/// index recorded in the task that runs the piece (-1 for the loop's first task), so a body
/// can single out one thread, say for progress reports.
using ParallelForBody = Function<void(i32 first, i32 end, i32 creatorThreadIndex)>;

/// A parallel-loop task over [first, end). While its range is longer than the grain it
/// submits the upper half [first + count / 2, end) as a new task with priority
/// SPLIT_PRIORITY to the scheduler it runs on and goes on with the lower half itself; a range
/// no longer than the grain goes to the body.
class ParallelForTask final : public Task {
public:
    static constexpr i32 SPLIT_PRIORITY = 2;

    /// A grain below 1 counts as 1.
    ParallelForTask(i32 first, i32 end, i32 grain, ParallelForBody body, i32 creatorThreadIndex = -1);
    /// A split of a range: the body is the one the whole range runs, shared, not copied.
    ParallelForTask(i32 first, i32 end, i32 grain, SharedPtr<const ParallelForBody> body, i32 creatorThreadIndex);

    SharedPtr<Task> run() override;

    i32 first() const { return mFirst; }
    i32 end() const { return mEnd; }
    i32 grain() const { return mGrain; }
    i32 creatorThreadIndex() const { return mCreatorThreadIndex; }

private:
    i32 mFirst;
    i32 mEnd;
    i32 mGrain;
    SharedPtr<const ParallelForBody> mBody;
    i32 mCreatorThreadIndex;
};

} // namespace Detail

/// Calls `body(i)` once for every i in [first, end). A range no longer than `grain` runs on the
/// calling thread at once (and null is answered). Otherwise a ParallelForTask over the range is
/// submitted to `scheduler` with `priority`; with `wait` the call returns when every index is
/// done (rethrowing the body's first exception), else the task is answered for the caller to
/// wait on or poll.
SharedPtr<Task> parallelFor(Scheduler& scheduler, i32 first, i32 end, i32 grain, i32 priority, bool wait,
                            Function<void(i32 index)> body);

} // namespace Tulmar
