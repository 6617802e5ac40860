/*
 * Tracks when a task and its children are over. releaseOne takes one from mPending, and the call
 * that takes the last marks the task finished, wakes its waiters and releases the parent in turn.
 * Errors travel up the same way, so wait can rethrow the first one recorded by the task or its
 * children.
 */
#include "tulmar/thread/Task.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/Scheduler.h"

namespace Tulmar {

bool Task::wait(const Optional<i64> timeoutMs) {
    Scheduler* scheduler = mScheduler.load();
    // A worker runs queued tasks while it waits; if it slept, workers waiting for queued tasks
    // could block each other for good.
    const bool finished = scheduler && scheduler->shouldHelpWaiters() ? scheduler->helpUntilFinished(*this, timeoutMs)
                                                                      : waitBlocking(timeoutMs);
    if (finished) {
        std::lock_guard lock(mMutex);
        if (mError) {
            std::rethrow_exception(mError);
        }
    }
    return finished;
}

bool Task::waitBlocking(const Optional<i64> timeoutMs) {
    std::unique_lock lock(mMutex);
    return Detail::waitFor(mFinishedCondition, lock, timeoutMs, [this] { return mFinished; });
}

bool Task::isFinished() const {
    std::lock_guard lock(mMutex);
    return mFinished;
}

void Task::recordError(const std::exception_ptr& error) {
    std::lock_guard lock(mMutex);
    if (!mError) {
        mError = error;
    }
}

void Task::releaseOne() {
    // Only the call that finds the count at 1 goes on, so a task finishes once.
    if (mPending.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    SharedPtr<Task> parent;
    std::exception_ptr error;
    {
        std::lock_guard lock(mMutex);
        mFinished = true;
        parent = std::move(mParent);
        error = mError;
    }
    mFinishedCondition.notify_all();
    if (parent) {
        if (error) {
            // Recorded before the release, which may finish the parent and let its waiters read
            // the error.
            parent->recordError(error);
        }
        parent->releaseOne();
    }
    if (Scheduler* scheduler = mScheduler.load()) {
        scheduler->notifyHelpers();
    }
}

} // namespace Tulmar
