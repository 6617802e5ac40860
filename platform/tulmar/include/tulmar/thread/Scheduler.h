#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/thread/Task.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Tulmar {

/// A pool of worker threads that run submitted tasks, higher priority values first and tasks
/// of equal priority in the order they came. In manual mode the workers leave the queue alone
/// and tasks run only when runPendingTasks (or a wait on one of them) asks for it.
class Scheduler : public Noncopyable {
public:
    /// Starts `workerCount` workers (at least one).
    explicit Scheduler(i32 workerCount = defaultWorkerCount());
    /// Runs what is still queued (manual mode ends), then stops the workers.
    ~Scheduler();

    /// The process-wide scheduler that the library's users share (one worker per hardware thread).
    static Scheduler& highPriorityInstance();
    /// The scheduler whose task the calling thread runs, or whose worker it is; null otherwise.
    static Scheduler* getWorkerThreadScheduler();
    /// One worker per hardware thread.
    static i32 defaultWorkerCount();

    i32 maxParallelWorkerThreadsCount() const { return i32(mWorkers.size()); }
    /// 0 .. maxParallelWorkerThreadsCount() - 1 when the calling thread is a worker of this
    /// scheduler; none otherwise.
    Optional<i32> getWorkerThreadIndex() const;

    /// Queues `task`. A task submitted while another task runs on this thread becomes part of
    /// that task: the other task finishes only after it. A task is submitted once.
    void submit(const SharedPtr<Task>& task, i32 priority);
    /// Wraps `work` in a task and submits it.
    SharedPtr<Task> submit(Function<void()> work, i32 priority);

    /// Recorded only: the workers keep the system's default thread priority.
    void setWorkerThreadsPriority(i32 priority) { mWorkerPriority = priority; }
    i32 workerThreadsPriority() const { return mWorkerPriority; }

    void setManualMode(bool manual);
    bool isManualMode() const;
    /// Runs queued tasks on the calling thread, at most `maxCount` of them (all when negative),
    /// including tasks they submit. Answers how many ran.
    i32 runPendingTasks(i32 maxCount = -1);
    i32 pendingTaskCount() const;

private:
    friend class Task;

    struct Entry {
        i32 priority;
        u64 sequence;
        SharedPtr<Task> task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.priority != b.priority ? a.priority < b.priority : a.sequence > b.sequence;
        }
    };

    void workerLoop(i32 index);
    /// Runs `task` and the continuations it hands back on the calling thread.
    void execute(SharedPtr<Task> task);
    SharedPtr<Task> popLocked();
    /// Runs queued tasks until `task` is finished or the time-out passes.
    /// Waiters on this scheduler's tasks run queued tasks instead of blocking.
    bool shouldHelpWaiters() const;
    bool helpUntilFinished(const Task& task, Optional<i64> timeoutMs);
    void notifyHelpers();

    mutable std::mutex mMutex;
    /// Idle workers wait here, one woken per task.
    std::condition_variable mWork;
    /// Waiters that run queued tasks wait here, all woken by a new task or a finished one.
    std::condition_variable mHelperWork;
    std::priority_queue<Entry, std::vector<Entry>, Later> mQueue;
    u64 mSequence = 0;
    /// Changed under mMutex only; read without it by a finishing task.
    std::atomic<i32> mHelpers{0};
    bool mManual = false;
    bool mStopping = false;
    std::atomic<i32> mWorkerPriority{0};
    std::vector<std::thread> mWorkers;
};

} // namespace Tulmar
