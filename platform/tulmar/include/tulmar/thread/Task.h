#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace Tulmar {

class Scheduler;

/// A unit of work for a Scheduler. A task counts as finished once its run, the continuations
/// its run hands back and every task submitted while any of them ran have all finished; an
/// exception thrown by any of them is kept and rethrown by wait.
class Task : public Object {
public:
    Task() = default;

    /// The work. It may hand back a continuation, which the same thread runs next.
    virtual SharedPtr<Task> run() = 0;

    /// Blocks until the task is finished, or until `timeoutMs` has passed on the process clock
    /// (answers false then). Rethrows the first exception of the task's work. A worker of the
    /// task's scheduler, and any thread while that scheduler is in manual mode, runs queued
    /// tasks of the scheduler while it waits instead of blocking.
    bool wait(Optional<i64> timeoutMs = NONE);
    bool isFinished() const;
    /// Index of the worker thread that runs (or ran) the task; -1 while it is queued or when it
    /// ran on a thread that is not a worker.
    i32 getWorkerThreadIndex() const { return mWorkerIndex.load(); }

private:
    friend class Scheduler;

    void recordError(const std::exception_ptr& error);
    /// Ends one of the runs the task waits for; the last one finishes the task.
    void releaseOne();

    bool waitBlocking(Optional<i64> timeoutMs);

    std::atomic<Scheduler*> mScheduler{nullptr};
    SharedPtr<Task> mParent;
    std::atomic<i32> mPending{1};
    std::atomic<i32> mWorkerIndex{-1};
    mutable std::mutex mMutex;
    std::condition_variable mFinishedCondition;
    bool mFinished = false;
    std::exception_ptr mError;
};

/// A task that calls a function.
class FunctionTask final : public Task {
public:
    explicit FunctionTask(Function<void()> work)
        : mWork(std::move(work)) {}

    SharedPtr<Task> run() override {
        if (mWork) {
            mWork();
        }
        return nullptr;
    }

private:
    Function<void()> mWork;
};

} // namespace Tulmar
