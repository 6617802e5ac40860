/*
 * Checks that jobs handed to a StandbyThread run in order on one other thread, that a throwing job
 * does not stop the next one, and that waiting or destruction finishes the queue. Where a job has
 * to be still busy, it blocks in a Gate until the test opens it, so the running state can be
 * observed without sleeping.
 */
#include "Gate.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/StandbyThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Tulmar;

TEST(StandbyThread, RunsAJobReportsRunningAndJoins) {
    StandbyThread thread;
    EXPECT_FALSE(thread.isRunning());
    Gate gate;
    std::thread::id ranOn;
    thread.invoke([&] {
        gate.pass();
        ranOn = std::this_thread::get_id();
    });
    // invoke returned without waiting for the job.
    EXPECT_TRUE(thread.isRunning());
    gate.open();
    // The join also orders the job's write to ranOn before the reads below; no lock guards that
    // variable.
    EXPECT_TRUE(thread.waitForThis());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(StandbyThread, RunsJobsInOrderOnOneThread) {
    StandbyThread thread;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 20; ++i) {
        // i is copied because the job may run after the loop has moved on. The vectors need no
        // lock, as one thread fills them and the test reads them after the wait.
        thread.invoke([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    thread.waitForThis();
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(order[size_t(i)], i);
        EXPECT_EQ(threads[size_t(i)], threads[0]);
    }
}

TEST(StandbyThread, GoesOnAfterAFailingJob) {
    StandbyThread thread;
    bool ran = false;
    thread.invoke([] { throw std::runtime_error("job failed"); });
    thread.invoke([&] { ran = true; });
    thread.waitForThis();
    EXPECT_TRUE(ran);
}

TEST(StandbyThread, TimedWaitEndsByTheProcessClock) {
    ManualClock clock;
    StandbyThread thread;
    Gate gate;
    thread.invoke([&] { gate.pass(); });
    std::atomic<bool> returned = false;
    bool joined = true;
    std::thread waiter([&] {
        joined = thread.waitForThis(100);
        returned = true;
    });
    // The clock moves in repeated steps because the waiter may not have begun its wait yet. A
    // single jump of 100 ms could pass before the deadline is taken, and the wait would then hang.
    while (!returned) {
        clock.advanceMs(20);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_FALSE(joined);
    EXPECT_TRUE(thread.isRunning());
    gate.open();
    EXPECT_TRUE(thread.waitForThis());
}

TEST(StandbyThread, DestructionRunsTheJobsHandedOver) {
    std::atomic<int> runs = 0;
    {
        StandbyThread thread;
        for (int i = 0; i < 5; ++i) {
            thread.invoke([&] { ++runs; });
        }
    }
    EXPECT_EQ(runs.load(), 5);
}
