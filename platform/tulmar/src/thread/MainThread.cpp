/*
 * Hands work from other threads to the one bound as the main thread, which runs it when it pumps.
 * executeInMainThread runs a job on the spot or queues it and, if asked, sleeps on a waiter until
 * runJob or the end of the binding reports back. pumpMainThread takes queued jobs from the front
 * and then fires the due timers. A MainThreadBinding must exist first: without one, jobs are
 * refused and the pump's assertion does not hold. The queue's mutex is not held while a job or the
 * wake-up function runs.
 */
#include "tulmar/thread/MainThread.h"

#include "MainThreadQueue.h"
#include "ReportException.h"
#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar {

namespace Detail {

MainThreadQueue& mainThreadQueue() {
    // Never destroyed: jobs and timers may still be touched while statics go away at exit.
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

} // namespace Detail

namespace {

using Detail::MainThreadJob;
using Detail::MainThreadWaiter;

void finishWaiter(MainThreadWaiter& waiter, const bool ran, std::exception_ptr error) {
    {
        std::lock_guard lock(waiter.mutex);
        waiter.done = true;
        waiter.ran = ran;
        waiter.error = std::move(error);
    }
    // The job's own reference keeps the waiter alive here, even if the poster has already woken
    // and let go of its one.
    waiter.condition.notify_all();
}

void runJob(MainThreadJob& job) {
    std::exception_ptr error;
    try {
        if (job.work) {
            job.work();
        }
    } catch (...) {
        // A waiting poster gets the exception rethrown on its own thread; without one, it can only
        // be reported.
        if (job.waiter) {
            error = std::current_exception();
        } else {
            Detail::reportUncaughtException("a main-thread job");
        }
    }
    // The job's captures are released on the main thread, before its poster goes on.
    job.work = nullptr;
    if (job.waiter) {
        finishWaiter(*job.waiter, true, std::move(error));
    }
}

} // namespace

// Answers false if no main thread is bound, or if the binding ended before an awaited job ran. For
// a job queued without a wait, true says only that it was queued.
bool executeInMainThread(Function<void()> job, const u32 flags) {
    Detail::MainThreadQueue& queue = Detail::mainThreadQueue();
    std::unique_lock lock(queue.mutex);
    const std::thread::id mainThread = queue.mainThread.load();
    if (mainThread == std::thread::id()) {
        return false;
    }
    const bool onMainThread = mainThread == std::this_thread::get_id();
    if (onMainThread && !(flags & MAIN_THREAD_QUEUED)) {
        // Released first, so that the job can post or pump without blocking on the queue's mutex.
        // An exception from a job run here goes straight to the caller.
        lock.unlock();
        if (job) {
            job();
        }
        return true;
    }
    SharedPtr<MainThreadWaiter> waiter;
    // On the main thread MAIN_THREAD_WAIT is ignored: waiting there would block the very thread
    // that has to run the job.
    if (!onMainThread && (flags & MAIN_THREAD_WAIT)) {
        waiter = makeShared<MainThreadWaiter>();
    }
    queue.jobs.push_back(MainThreadJob{std::move(job), waiter});
    // Copied under the lock and called after it, so that the wake-up function may use the queue
    // itself.
    const Function<void()> wakeUp = queue.wakeUp;
    lock.unlock();
    if (wakeUp) {
        wakeUp();
    }
    if (!waiter) {
        return true;
    }
    std::unique_lock waitLock(waiter->mutex);
    waiter->condition.wait(waitLock, [&] { return waiter->done; });
    if (waiter->error) {
        std::rethrow_exception(waiter->error);
    }
    return waiter->ran;
}

bool isMainThread() {
    return Detail::mainThreadQueue().mainThread.load() == std::this_thread::get_id();
}

bool isMainThreadBound() {
    return Detail::mainThreadQueue().mainThread.load() != std::thread::id();
}

MainThreadBinding::MainThreadBinding() {
    Detail::MainThreadQueue& queue = Detail::mainThreadQueue();
    std::lock_guard lock(queue.mutex);
    TULMAR_ASSERT(queue.mainThread.load() == std::thread::id());
    queue.mainThread = std::this_thread::get_id();
}

MainThreadBinding::~MainThreadBinding() {
    Detail::MainThreadQueue& queue = Detail::mainThreadQueue();
    std::deque<MainThreadJob> dropped;
    {
        std::lock_guard lock(queue.mutex);
        // Cleared in the same locked step that takes the jobs. A post either came earlier and is
        // dropped below, or comes later and is refused, so no poster is left asleep.
        queue.mainThread = std::thread::id();
        dropped.swap(queue.jobs);
    }
    for (MainThreadJob& job : dropped) {
        // Captures go first here too, before the poster learns that its job never ran.
        job.work = nullptr;
        if (job.waiter) {
            finishWaiter(*job.waiter, false, nullptr);
        }
    }
}

i32 pumpMainThread() {
    Detail::MainThreadQueue& queue = Detail::mainThreadQueue();
    size_t queued;
    {
        std::lock_guard lock(queue.mutex);
        TULMAR_ASSERT(queue.mainThread.load() == std::this_thread::get_id());
        queued = queue.jobs.size();
    }
    // Only what was queued before the pump began, so a job that posts itself again cannot
    // keep the pump from returning. A nested pump (a job that pumps) takes jobs from the same
    // front, so the order holds.
    i32 ran = 0;
    for (size_t i = 0; i < queued; ++i) {
        MainThreadJob job;
        {
            std::lock_guard lock(queue.mutex);
            // A nested pump may have taken the rest: with three jobs queued, a first job that
            // pumps runs the other two, and this loop ends after one.
            if (queue.jobs.empty()) {
                break;
            }
            job = std::move(queue.jobs.front());
            queue.jobs.pop_front();
        }
        runJob(job);
        ++ran;
    }
    // The answer counts jobs and timers together; timers run after the jobs, so a job can still
    // cancel one that is due.
    return ran + Detail::fireDueMainThreadTimers();
}

Function<void()> setMainThreadWakeUp(Function<void()> wakeUp) {
    Detail::MainThreadQueue& queue = Detail::mainThreadQueue();
    std::lock_guard lock(queue.mutex);
    // Leaves the previous function in the argument, which is returned so that the caller can put
    // it back.
    std::swap(queue.wakeUp, wakeUp);
    return wakeUp;
}

Optional<i64> nextMainThreadTimerDueMs() {
    Detail::MainThreadQueue& queue = Detail::mainThreadQueue();
    const Clock::Duration now = currentClock().now();
    std::lock_guard lock(queue.mutex);
    if (queue.scheduledTimers.empty()) {
        return NONE;
    }
    // The list is not sorted by due time, so the earliest has to be searched for.
    Clock::Duration due = queue.scheduledTimers.front()->due;
    for (const auto& timer : queue.scheduledTimers) {
        due = std::min(due, timer->due);
    }
    // An overdue timer answers 0, not a negative wait.
    if (due <= now) {
        return 0;
    }
    // Rounded up, so a loop that sleeps this long finds the timer due.
    return std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
}

} // namespace Tulmar
