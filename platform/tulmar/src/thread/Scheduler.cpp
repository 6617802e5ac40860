#include "tulmar/thread/Scheduler.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/ThisThread.h"

#include <algorithm>

namespace Tulmar {

namespace {
// Set for a worker thread's whole life.
thread_local Scheduler* tWorkerOf = nullptr;
thread_local i32 tWorkerIndex = -1;
// Set while the thread runs a task.
thread_local Scheduler* tRunningScheduler = nullptr;
thread_local const SharedPtr<Task>* tRunningTask = nullptr;
} // namespace

Scheduler::Scheduler(const i32 workerCount) {
    const i32 count = std::max(workerCount, 1);
    mWorkers.reserve(size_t(count));
    for (i32 index = 0; index < count; ++index) {
        mWorkers.emplace_back([this, index] { workerLoop(index); });
    }
}

Scheduler::~Scheduler() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        mManual = false;
    }
    mWork.notify_all();
    mHelperWork.notify_all();
    for (std::thread& worker : mWorkers) {
        worker.join();
    }
}

Scheduler& Scheduler::highPriorityInstance() {
    static Scheduler instance;
    return instance;
}

Scheduler* Scheduler::getWorkerThreadScheduler() {
    return tRunningScheduler ? tRunningScheduler : tWorkerOf;
}

i32 Scheduler::defaultWorkerCount() {
    return std::max(i32(std::thread::hardware_concurrency()), 1);
}

Optional<i32> Scheduler::getWorkerThreadIndex() const {
    if (tWorkerOf == this) {
        return tWorkerIndex;
    }
    return NONE;
}

void Scheduler::submit(const SharedPtr<Task>& task, const i32 priority) {
    TULMAR_ASSERT(task);
    Scheduler* unsubmitted = nullptr;
    TULMAR_ASSERT(task->mScheduler.compare_exchange_strong(unsubmitted, this));
    if (tRunningTask) {
        (*tRunningTask)->mPending.fetch_add(1, std::memory_order_relaxed);
        task->mParent = *tRunningTask;
    }
    bool manual;
    bool helpers;
    {
        std::lock_guard lock(mMutex);
        mQueue.push(Entry{priority, mSequence++, task});
        manual = mManual;
        helpers = mHelpers.load(std::memory_order_relaxed) > 0;
    }
    // One idle worker is enough for one task; in manual mode the workers would only go back to sleep. Waiters that
    // help have a wake-up of their own, so that they never cost the idle workers a wake-up each.
    if (!manual) {
        mWork.notify_one();
    }
    if (helpers) {
        mHelperWork.notify_all();
    }
}

SharedPtr<Task> Scheduler::submit(Function<void()> work, const i32 priority) {
    SharedPtr<Task> task = makeShared<FunctionTask>(std::move(work));
    submit(task, priority);
    return task;
}

void Scheduler::setManualMode(const bool manual) {
    {
        std::lock_guard lock(mMutex);
        mManual = manual;
    }
    mWork.notify_all();
    mHelperWork.notify_all();
}

bool Scheduler::isManualMode() const {
    std::lock_guard lock(mMutex);
    return mManual;
}

i32 Scheduler::runPendingTasks(const i32 maxCount) {
    i32 ran = 0;
    while (maxCount < 0 || ran < maxCount) {
        SharedPtr<Task> task;
        {
            std::lock_guard lock(mMutex);
            if (mQueue.empty()) {
                break;
            }
            task = popLocked();
        }
        execute(std::move(task));
        ++ran;
    }
    return ran;
}

i32 Scheduler::pendingTaskCount() const {
    std::lock_guard lock(mMutex);
    return i32(mQueue.size());
}

void Scheduler::workerLoop(const i32 index) {
    tWorkerOf = this;
    tWorkerIndex = index;
    setThreadName(String(u"TulmarWorker ") + String::fromInt(index));
    for (;;) {
        SharedPtr<Task> task;
        {
            std::unique_lock lock(mMutex);
            mWork.wait(lock, [this] { return mStopping || (!mManual && !mQueue.empty()); });
            if (mQueue.empty() || mManual) {
                if (mStopping) {
                    return;
                }
                continue;
            }
            task = popLocked();
        }
        execute(std::move(task));
    }
}

void Scheduler::execute(SharedPtr<Task> task) {
    Scheduler* const outerScheduler = tRunningScheduler;
    const SharedPtr<Task>* const outerTask = tRunningTask;
    tRunningScheduler = this;
    while (task) {
        task->mWorkerIndex = tWorkerOf == this ? tWorkerIndex : -1;
        tRunningTask = &task;
        SharedPtr<Task> next;
        try {
            next = task->run();
        } catch (...) {
            task->recordError(std::current_exception());
        }
        tRunningTask = outerTask;
        if (next) {
            Scheduler* unsubmitted = nullptr;
            if (next->mScheduler.compare_exchange_strong(unsubmitted, this)) {
                // The continuation is part of the task that handed it back.
                task->mPending.fetch_add(1, std::memory_order_relaxed);
                next->mParent = task;
            } else {
                // A task that is queued or ran already cannot also be a continuation.
                try {
                    TULMAR_STOP();
                } catch (...) {
                    task->recordError(std::current_exception());
                }
                next = nullptr;
            }
        }
        task->releaseOne();
        task = std::move(next);
    }
    tRunningScheduler = outerScheduler;
}

SharedPtr<Task> Scheduler::popLocked() {
    // Moved out, not copied: the queue's order reads only the priority and the sequence.
    SharedPtr<Task> task = std::move(const_cast<Entry&>(mQueue.top()).task);
    mQueue.pop();
    return task;
}

bool Scheduler::shouldHelpWaiters() const {
    return tWorkerOf == this || isManualMode();
}

bool Scheduler::helpUntilFinished(const Task& task, const Optional<i64> timeoutMs) {
    Detail::ClockDeadline deadline(timeoutMs.value_or(0));
    std::unique_lock lock(mMutex);
    ++mHelpers;
    bool finished;
    while (!(finished = task.isFinished())) {
        if (!mQueue.empty()) {
            SharedPtr<Task> next = popLocked();
            lock.unlock();
            execute(std::move(next));
            lock.lock();
            continue;
        }
        if (!timeoutMs) {
            mHelperWork.wait(lock);
            continue;
        }
        const Clock::Duration slice = deadline.nextWaitSlice();
        if (slice <= Clock::Duration::zero()) {
            break;
        }
        mHelperWork.wait_for(lock, slice);
    }
    --mHelpers;
    return finished;
}

void Scheduler::notifyHelpers() {
    // Counted in under the lock before a helper looks at its task: a helper that found the task unfinished is seen
    // here, and taking the lock waits until it sleeps, so that the wake-up is not lost.
    if (mHelpers.load() == 0) {
        return;
    }
    {
        std::lock_guard lock(mMutex);
    }
    mHelperWork.notify_all();
}

} // namespace Tulmar
