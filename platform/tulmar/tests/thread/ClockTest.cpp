/*
 * Checks the replaceable process clock, the timers that read it and the condition waits that time
 * out by it. A ManualClock takes the place of the current clock while it lives, starts at 0 and
 * moves when advanceMs is called, so periods can be tested to the millisecond. The wait tests run
 * a real second thread or ask a deadline object directly. Those with a second thread share a
 * mutex, a condition and flags with it and join it before they return.
 */
#include "tulmar/thread/Clock.h"
#include "tulmar/core/Optional.h"
#include "tulmar/thread/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Tulmar;

TEST(ManualClock, ReplacesTheProcessClockForItsLifetime) {
    const Clock* before = &currentClock();
    {
        ManualClock clock;
        EXPECT_EQ(&currentClock(), &clock);
        EXPECT_EQ(clockMs(), 0);
        clock.advanceMs(1234);
        EXPECT_EQ(clockMs(), 1234);
        {
            // Manual clocks nest: the inner one starts at 0 of its own instead of going on from
            // 1234, and its end puts the outer one back.
            ManualClock inner;
            EXPECT_EQ(clockMs(), 0);
        }
        EXPECT_EQ(&currentClock(), &clock);
    }
    EXPECT_EQ(&currentClock(), before);
}

TEST(Timer, ExpiresByTheProcessClock) {
    struct Case {
        i64 periodMs;
        u32 flags;
        i64 advanceMs;
        bool expired;
        i64 elapsedMs;
    };
    // The rows with 332 and 333 pin the boundary: a timer has expired as soon as the elapsed time
    // equals its period. START_EXPIRED counts a whole period as elapsed at once, so 5000 is read
    // while the clock still stands at 0.
    const Case cases[] = {
        {333, Timer::NONE, 0, false, 0},
        {333, Timer::NONE, 332, false, 332},
        {333, Timer::NONE, 333, true, 333},
        {1000, Timer::NONE, 5000, true, 5000},
        {5000, Timer::START_EXPIRED, 0, true, 5000},
        {0, Timer::NONE, 0, true, 0},
    };
    for (const Case& c : cases) {
        // The clock must exist before the timer, so that the timer's start is taken from it.
        ManualClock clock;
        const Timer timer(c.periodMs, c.flags);
        clock.advanceMs(c.advanceMs);
        EXPECT_EQ(timer.expired(), c.expired) << c.periodMs << " after " << c.advanceMs;
        EXPECT_EQ(timer.elapsedMs(), c.elapsedMs) << c.periodMs << " after " << c.advanceMs;
    }
}

TEST(Timer, RestartAndNewPeriod) {
    ManualClock clock;
    Timer timer(250, Timer::START_EXPIRED);
    timer.restart();
    EXPECT_FALSE(timer.expired());
    clock.advanceMs(250);
    EXPECT_TRUE(timer.expired());
    // At most 250 ms count as elapsed here, short of the new 1000, so the expired timer is running
    // again.
    timer.setPeriodMs(1000);
    EXPECT_FALSE(timer.expired());
    EXPECT_EQ(timer.periodMs(), 1000);
}

TEST(ClockWait, TimesOutOnlyWhenTheManualClockPassesTheDeadline) {
    ManualClock clock;
    std::mutex mutex;
    std::condition_variable condition;
    std::atomic<bool> returned = false;
    std::atomic<i64> sawMs = -1;
    std::thread waiter([&] {
        std::unique_lock lock(mutex);
        // The predicate never holds, so false, the answer for a timeout, is the expected way out.
        const bool done = Detail::waitFor(condition, lock, i64(50), [] { return false; });
        sawMs = clockMs();
        returned = !done;
    });
    // The clock has to keep moving: the waiter may set its deadline at any reading, and a single
    // step of 50 ms made before that would leave it waiting forever.
    while (!returned) {
        clock.advanceMs(10);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_GE(sawMs.load(), 50);
}

TEST(ClockWait, EndsWhenTheConditionHoldsBeforeTheDeadline) {
    ManualClock clock;
    std::mutex mutex;
    std::condition_variable condition;
    bool ready = false;
    std::thread setter([&] {
        // Changing the flag under the mutex keeps the change from falling between the waiter's
        // look at it and its sleep. The clock stands still, so no timeout can end this wait.
        std::lock_guard lock(mutex);
        ready = true;
        condition.notify_all();
    });
    std::unique_lock lock(mutex);
    EXPECT_TRUE(Detail::waitFor(condition, lock, i64(50), [&] { return ready; }));
    lock.unlock();
    setter.join();
}

// A deadline at a point in time stays there however far the clock moved before the wait began: a pass due at 100 ms
// is due once the clock reads 100, not 100 ms after the waiter first looks.
TEST(ClockWait, AnAbsoluteDeadlineIsNotPushedLaterByTheClockMovingFirst) {
    ManualClock clock;
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_lock lock(mutex);
    clock.advanceMs(60);
    Detail::ClockDeadline deadline = Detail::ClockDeadline::at(std::chrono::milliseconds(100));
    EXPECT_EQ(deadline.nextWaitSlice(), std::chrono::milliseconds(1)) << "40 ms are left, looked at every millisecond";
    clock.advanceMs(40);
    EXPECT_EQ(deadline.nextWaitSlice(), Clock::Duration::zero()) << "the clock reads 100: the deadline has passed";
    const Detail::ClockDeadline past = Detail::ClockDeadline::at(std::chrono::milliseconds(30));
    EXPECT_FALSE(Detail::waitUntil(condition, lock, past, [] { return false; })) << "a past deadline ends the wait";
}

// A waiter on another thread can outlive the ManualClock its wait began on (a test's clock going out of scope while a
// library thread waits): the time left carries over to the clock that follows, and the old one is not read again.
TEST(ClockWait, GoesOnWithTheSystemClockWhenItsManualClockIsDestroyed) {
    Optional<ManualClock> clock;
    clock.emplace();
    std::mutex mutex;
    std::condition_variable condition;
    bool release = false;
    std::atomic<bool> waiting = false;
    std::atomic<bool> timedOut = false;
    std::thread waiter([&] {
        std::unique_lock lock(mutex);
        waiting = true;
        timedOut = !Detail::waitFor(condition, lock, i64(200), [&] { return release; });
    });
    while (!waiting) {
        std::this_thread::yield();
    }
    // The flag is set just before the wait begins, so this pause gives the waiter time to start
    // its wait on the manual clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock.reset(); // the manual clock never moved: 200 ms are left, of real time now
    // Real time bounds the loop, so a wait that never ends fails the check below instead of
    // hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!timedOut && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(timedOut) << "the wait still reads the destroyed clock";
    {
        // If the wait is still going on, this ends it, so that the join returns after a failure
        // too.
        std::lock_guard lock(mutex);
        release = true;
    }
    condition.notify_all();
    waiter.join();
}
