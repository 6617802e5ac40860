#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThreadTimer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Tulmar::Detail {

/// How a thread that posted with MAIN_THREAD_WAIT learns that its job is over.
struct MainThreadWaiter {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    bool ran = false;
    std::exception_ptr error;
};

struct MainThreadJob {
    Function<void()> work;
    SharedPtr<MainThreadWaiter> waiter;
};

/// Guarded by the queue's mutex.
struct MainThreadTimerState {
    Function<void()> function;
    Clock::Duration due{};
    Clock::Duration period{};
    u64 sequence = 0;
    bool scheduled = false;
    i32 running = 0;
    std::thread::id runningOn;
};

/// The process's one main-thread queue, with the timers that its pump runs.
struct MainThreadQueue {
    std::mutex mutex;
    /// Written under `mutex`; read without it by isMainThread.
    std::atomic<std::thread::id> mainThread;
    std::deque<MainThreadJob> jobs;
    Function<void()> wakeUp;
    std::vector<SharedPtr<MainThreadTimerState>> scheduledTimers;
    u64 timerSequence = 0;
    /// Signalled whenever a timer's function returns.
    std::condition_variable timerIdle;
};

MainThreadQueue& mainThreadQueue();

/// Runs the timers that are due by now; answers how many ran. Main thread only.
i32 fireDueMainThreadTimers();

} // namespace Tulmar::Detail
