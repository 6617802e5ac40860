/*
 * Timers whose functions run on the main thread, from within its pump. Each timer shares its state
 * with the queue, which lists that state while it is scheduled; schedule and cancel change the
 * list under the queue's mutex, and fireDueMainThreadTimers picks out what is due. The functions
 * run without the mutex, so each run is counted in the state. The destructor uses that count to
 * wait for a run on another thread.
 */
#include "tulmar/thread/MainThreadTimer.h"

#include "MainThreadQueue.h"
#include "ReportException.h"

#include <algorithm>

namespace Tulmar::Detail {

namespace {

// Needs the queue's mutex, and a reference held by the caller, since the list's may be the last. A
// state is listed exactly while `scheduled` is true, so the search below finds it and erase gets a
// valid position.
void unscheduleLocked(MainThreadQueue& queue, MainThreadTimerState& state) {
    if (!state.scheduled) {
        return;
    }
    state.scheduled = false;
    auto& timers = queue.scheduledTimers;
    timers.erase(std::find_if(timers.begin(), timers.end(), [&](const auto& timer) { return timer.get() == &state; }));
}

} // namespace

MainThreadTimer::MainThreadTimer()
    : mState(makeShared<MainThreadTimerState>()) {}

MainThreadTimer::~MainThreadTimer() {
    MainThreadQueue& queue = mainThreadQueue();
    // Outlives the lock below, so that destroying its captures cannot block on the queue's mutex.
    Function<void()> function;
    {
        std::unique_lock lock(queue.mutex);
        // Comes before the wait: a round that has already picked this timer then finds it
        // unscheduled and skips it.
        unscheduleLocked(queue, *mState);
        // A run under way on the main thread may use what owns this timer: let it end first,
        // unless it is that run which destroys the timer.
        queue.timerIdle.wait(lock,
                             [&] { return mState->running == 0 || mState->runningOn == std::this_thread::get_id(); });
        std::swap(function, mState->function);
    }
}

void MainThreadTimer::setFunction(Function<void()> function) {
    MainThreadQueue& queue = mainThreadQueue();
    std::lock_guard lock(queue.mutex);
    // The previous function goes with the argument, outside the lock.
    std::swap(mState->function, function);
}

bool MainThreadTimer::hasFunction() const {
    MainThreadQueue& queue = mainThreadQueue();
    std::lock_guard lock(queue.mutex);
    return bool(mState->function);
}

void MainThreadTimer::schedule(const i64 delayMs, const i64 periodMs) {
    MainThreadQueue& queue = mainThreadQueue();
    const Clock::Duration now = currentClock().now();
    Function<void()> wakeUp;
    {
        std::lock_guard lock(queue.mutex);
        // A negative delay counts as zero, which makes the timer due at the next pump.
        mState->due = now + std::chrono::milliseconds(std::max<i64>(delayMs, 0));
        mState->period = std::chrono::milliseconds(std::max<i64>(periodMs, 0));
        // Orders timers with equal due times: the one scheduled first runs first.
        mState->sequence = ++queue.timerSequence;
        // Scheduling again only replaces the times, so the state is never listed twice.
        if (!mState->scheduled) {
            mState->scheduled = true;
            queue.scheduledTimers.push_back(mState);
        }
        wakeUp = queue.wakeUp;
    }
    if (wakeUp) {
        wakeUp();
    }
}

void MainThreadTimer::cancel() {
    MainThreadQueue& queue = mainThreadQueue();
    std::lock_guard lock(queue.mutex);
    unscheduleLocked(queue, *mState);
}

bool MainThreadTimer::isScheduled() const {
    MainThreadQueue& queue = mainThreadQueue();
    std::lock_guard lock(queue.mutex);
    return mState->scheduled;
}

i32 fireDueMainThreadTimers() {
    MainThreadQueue& queue = mainThreadQueue();
    // Read once for the whole round: a timer that falls due while others run waits for the next
    // pump.
    const Clock::Duration now = currentClock().now();
    // Holds references, so a state outlives its timer if a function of this round destroys that
    // timer.
    std::vector<SharedPtr<MainThreadTimerState>> due;
    {
        std::lock_guard lock(queue.mutex);
        for (const auto& timer : queue.scheduledTimers) {
            if (timer->due <= now) {
                due.push_back(timer);
            }
        }
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
    }
    i32 ran = 0;
    for (const auto& timer : due) {
        Function<void()> function;
        {
            std::lock_guard lock(queue.mutex);
            // An earlier function of this round may have cancelled or moved it.
            if (!timer->scheduled || timer->due > now) {
                continue;
            }
            if (timer->period > Clock::Duration::zero()) {
                // Counted from now, not from the old due time, so missed periods are not made up.
                // With a period of 100 ms, a timer due at 1000 but run at 1250 is next due at
                // 1350.
                timer->due = now + timer->period;
                timer->sequence = ++queue.timerSequence;
            } else {
                // Done before the call, so that the function can schedule its own timer again
                // without having that undone afterwards.
                unscheduleLocked(queue, *timer);
            }
            function = timer->function;
            // A count and not a flag, because a function that pumps can start the same timer again
            // inside its own run.
            ++timer->running;
            timer->runningOn = std::this_thread::get_id();
        }
        try {
            if (function) {
                function();
            }
        } catch (...) {
            reportUncaughtException("a main-thread timer");
        }
        // The captures go while the run still counts, so a destructor waiting on another thread
        // does not return before they are gone.
        function = nullptr;
        {
            std::lock_guard lock(queue.mutex);
            --timer->running;
        }
        queue.timerIdle.notify_all();
        ++ran;
    }
    return ran;
}

} // namespace Tulmar::Detail
