/*
 * Checks one-shot and repeated callbacks that run on the main thread when their time has come. The
 * fixture combines a manual clock with a main thread binding: a test schedules a callback, moves
 * the clock and pumps, and due callbacks run inside that pump. Time alone fires nothing and
 * neither does pumping alone. Callbacks may reschedule or destroy their own timer, and destroying
 * one from another thread has to wait for a run in progress.
 */
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/DelayedCallback.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/RepeatedCallback.h"
#include "tulmar/thread/StandbyThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Tulmar;

namespace {
// A main thread on a clock that only the test moves.
class MainThreadTimers : public testing::Test {
protected:
    // Moves the clock on by `ms` and pumps; answers how many runs the counter saw meanwhile.
    int advanceAndPump(const i64 ms, const int& counter) {
        // The counter comes in by reference, so the second read sees the increments the callbacks
        // made during the pump.
        const int before = counter;
        clock.advanceMs(ms);
        pumpMainThread();
        return counter - before;
    }

    // Declared before the binding, so it is built first and destroyed last: the main thread never
    // lives on another clock.
    ManualClock clock;
    MainThreadBinding binding;
};
} // namespace

TEST_F(MainThreadTimers, DelayedCallbackFiresOnceByTheClock) {
    DelayedCallback callback;
    int runs = 0;
    std::thread::id ranOn;
    EXPECT_FALSE(callback.hasFunction());
    callback = [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    };
    EXPECT_TRUE(callback.hasFunction());
    callback.scheduleDelayed(30);
    EXPECT_TRUE(callback.isScheduled());
    // However often it pumps, nothing fires before the clock says so.
    for (int i = 0; i < 100; ++i) {
        pumpMainThread();
    }
    // 29 ms is one short of the delay; the single millisecond after it reaches 30 and fires.
    EXPECT_EQ(advanceAndPump(29, runs), 0);
    EXPECT_EQ(advanceAndPump(1, runs), 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(callback.isScheduled());
    EXPECT_EQ(advanceAndPump(1000, runs), 0);
}

TEST_F(MainThreadTimers, SchedulingAgainRestartsTheDelay) {
    DelayedCallback callback;
    int runs = 0;
    callback.set([&] { ++runs; });
    callback.scheduleDelayed(333);
    EXPECT_EQ(advanceAndPump(200, runs), 0);
    // Moves the due time from 333 to 200 + 333 = 533. So nothing runs at 400, where the first
    // schedule would have fired already, and the last 133 ms reach it exactly.
    callback.scheduleDelayed(333);
    EXPECT_EQ(advanceAndPump(200, runs), 0);
    EXPECT_EQ(advanceAndPump(133, runs), 1);
}

TEST_F(MainThreadTimers, CancelledCallbackDoesNotFire) {
    DelayedCallback callback;
    int runs = 0;
    callback.set([&] { ++runs; });
    callback.scheduleDelayed(50);
    callback.cancel();
    EXPECT_FALSE(callback.isScheduled());
    EXPECT_EQ(advanceAndPump(100, runs), 0);
}

TEST_F(MainThreadTimers, ACallbackReschedulesItselfWithAGrowingDelay) {
    // The frame-buffer refresh pattern: 30 ms, then 5 % more each time, up to 500 ms.
    DelayedCallback callback;
    i64 delay = 30;
    std::vector<i64> firedAt;
    callback.set([&] {
        firedAt.push_back(clockMs());
        // The cast drops the fraction: 30 * 1.05 = 31.5 becomes 31, the gap checked at the end
        // between the first two runs.
        delay = std::min<i64>(500, i64(float(delay) * 1.05f));
        callback.scheduleDelayed(delay);
    });
    callback.scheduleDelayed(delay);
    std::vector<i64> expected;
    i64 at = 0;
    i64 step = 30;
    // Repeats the callback's own arithmetic and moves the clock by exactly one delay per round, so
    // each pump falls on the due time. 80 rounds are enough to reach the cap of 500.
    for (int i = 0; i < 80; ++i) {
        at += step;
        expected.push_back(at);
        clock.advanceMs(step);
        pumpMainThread();
        step = std::min<i64>(500, i64(float(step) * 1.05f));
    }
    EXPECT_EQ(firedAt, expected);
    EXPECT_EQ(delay, 500);
    EXPECT_EQ(firedAt[1] - firedAt[0], 31);
}

TEST_F(MainThreadTimers, ACallbackMayDestroyItsOwnTimer) {
    auto callback = std::make_unique<DelayedCallback>();
    int runs = 0;
    callback->set([&] {
        // Counted before the reset, because the reset destroys the timer whose function is
        // running.
        ++runs;
        callback.reset();
    });
    callback->scheduleDelayed(10);
    EXPECT_EQ(advanceAndPump(10, runs), 1);
    EXPECT_EQ(callback, nullptr);
}

TEST_F(MainThreadTimers, DestroyingOnAnotherThreadWaitsForARunningCallback) {
    auto callback = std::make_unique<DelayedCallback>();
    StandbyThread destroyer;
    bool destroyedDuringRun = false;
    int runs = 0;
    callback->set([&] {
        // The reset runs on the other thread and has to block there until this callback has
        // returned.
        destroyer.invoke([&] { callback.reset(); });
        // The other thread cannot finish the destruction while this runs.
        EXPECT_FALSE(destroyer.waitForThis(0));
        destroyedDuringRun = !destroyer.isRunning();
        ++runs;
    });
    callback->scheduleDelayed(5);
    EXPECT_EQ(advanceAndPump(5, runs), 1);
    // The other thread writes the pointer, so it may be read only after this wait.
    destroyer.waitForThis();
    EXPECT_FALSE(destroyedDuringRun);
    EXPECT_EQ(callback, nullptr);
}

TEST_F(MainThreadTimers, RepeatedCallbackFiresEveryIntervalWithoutMakingUpMissedRuns) {
    RepeatedCallback callback;
    int runs = 0;
    callback.set([&] { ++runs; });
    callback.start(100);
    EXPECT_TRUE(callback.isRunning());
    EXPECT_EQ(advanceAndPump(99, runs), 0);
    EXPECT_EQ(advanceAndPump(1, runs), 1);
    EXPECT_EQ(advanceAndPump(100, runs), 1);
    // A late pump runs it once; the next run is an interval after that one.
    EXPECT_EQ(advanceAndPump(1000, runs), 1);
    // The late run happened at 1200, so the next is due at 1300: nothing at 1299, one run at 1300.
    EXPECT_EQ(advanceAndPump(99, runs), 0);
    EXPECT_EQ(advanceAndPump(1, runs), 1);
    callback.stop();
    EXPECT_FALSE(callback.isRunning());
    EXPECT_EQ(advanceAndPump(1000, runs), 0);
}

TEST_F(MainThreadTimers, TimersRunInOrderOfTheirDueTimes) {
    RepeatedCallback poll;
    DelayedCallback refresh;
    std::vector<char> order;
    poll.set([&] { order.push_back('p'); });
    refresh.set([&] { order.push_back('r'); });
    poll.start(5);
    refresh.scheduleDelayed(3);
    // Both timers are due at this one pump. The one due at 3 goes before the one due at 5,
    // although it was started later.
    clock.advanceMs(5);
    pumpMainThread();
    EXPECT_EQ(order, (std::vector<char>{'r', 'p'}));
}

TEST_F(MainThreadTimers, NextDueTimeFollowsTheEarliestTimer) {
    EXPECT_EQ(nextMainThreadTimerDueMs(), NONE);
    DelayedCallback later;
    DelayedCallback sooner;
    later.scheduleDelayed(500);
    sooner.scheduleDelayed(30);
    EXPECT_EQ(nextMainThreadTimerDueMs(), 30);
    // The answer is the time left, not a point in time. At 40 the earlier timer is 10 ms overdue,
    // which gives 0 and not a negative number; with it cancelled, 500 - 40 = 460 are left.
    clock.advanceMs(40);
    EXPECT_EQ(nextMainThreadTimerDueMs(), 0);
    sooner.cancel();
    EXPECT_EQ(nextMainThreadTimerDueMs(), 460);
}

TEST_F(MainThreadTimers, SchedulingWakesTheMainThread) {
    int wakeUps = 0;
    setMainThreadWakeUp([&] { ++wakeUps; });
    DelayedCallback callback;
    // A new timer may be due sooner than anything the main thread is sleeping for, so scheduling
    // has to wake it.
    callback.scheduleDelayed(10);
    setMainThreadWakeUp(nullptr);
    EXPECT_EQ(wakeUps, 1);
}
