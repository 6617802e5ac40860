/*
 * Checks how jobs reach the main thread, which is whichever thread holds a MainThreadBinding.
 * Other threads post with executeInMainThread, and the jobs run when the bound thread calls
 * pumpMainThread; a poster may wait for its job and then gets its outcome or exception. Each test
 * makes its own binding, except those that check what happens without one. Where a poster waits,
 * the test thread has to pump or end the binding before it joins, as the poster cannot return
 * otherwise.
 */
#include "Gate.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Tulmar;

TEST(MainThread, JobsFromSeveralThreadsRunInPostingOrderOnThePumpingThread) {
    MainThreadBinding binding;
    std::mutex postMutex;
    i32 nextTicket = 0;
    std::vector<i32> ranTickets;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                // The ticket and the post are taken together, so tickets give the posting order.
                std::lock_guard lock(postMutex);
                const i32 ticket = nextTicket++;
                EXPECT_TRUE(executeInMainThread([&, ticket] {
                    ranTickets.push_back(ticket);
                    ranOn.push_back(std::this_thread::get_id());
                }));
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    // Posts from other threads are only queued, so nothing has run although all posters are done.
    // The pump then answers with the number of jobs it ran, 4 * 250.
    EXPECT_TRUE(ranTickets.empty());
    EXPECT_EQ(pumpMainThread(), 1000);
    ASSERT_EQ(ranTickets.size(), 1000u);
    for (i32 i = 0; i < 1000; ++i) {
        ASSERT_EQ(ranTickets[size_t(i)], i);
        ASSERT_EQ(ranOn[size_t(i)], std::this_thread::get_id());
    }
    EXPECT_EQ(pumpMainThread(), 0);
}

TEST(MainThread, FlagsDecideWhetherTheMainThreadRunsAJobAtOnce) {
    struct Case {
        u32 flags;
        bool ranAtOnce;
    };
    // On the main thread a job runs in place unless QUEUED is given. QUEUED wins over WAIT: the
    // call returns with the job still queued, since the thread that would wait is the one that has
    // to run it.
    const Case cases[] = {
        {MAIN_THREAD_DEFAULT, true},
        {MAIN_THREAD_QUEUED, false},
        {MAIN_THREAD_WAIT, true},
        {MAIN_THREAD_QUEUED | MAIN_THREAD_WAIT, false},
    };
    MainThreadBinding binding;
    for (const Case& c : cases) {
        bool ran = false;
        EXPECT_TRUE(executeInMainThread([&] { ran = true; }, c.flags));
        EXPECT_EQ(ran, c.ranAtOnce) << c.flags;
        // The queued jobs refer to a variable of this loop round, so they must run before the
        // round ends.
        pumpMainThread();
        EXPECT_TRUE(ran) << c.flags;
    }
}

TEST(MainThread, AWaitingPosterReturnsAfterItsJobRan) {
    MainThreadBinding binding;
    bool ran = false;
    std::atomic<bool> posted = false;
    std::atomic<bool> answer = false;
    std::thread poster([&] {
        answer = executeInMainThread([&] { ran = true; }, MAIN_THREAD_WAIT);
        // The job's write is visible here: it happened before the post returned.
        EXPECT_TRUE(ran);
        posted = true;
    });
    // Joining at once would deadlock: the poster is blocked until this thread pumps its job.
    while (!posted) {
        pumpMainThread();
        std::this_thread::yield();
    }
    poster.join();
    EXPECT_TRUE(answer);
}

TEST(MainThread, AWaitingPosterGetsTheJobsException) {
    MainThreadBinding binding;
    std::atomic<bool> done = false;
    bool threw = false;
    std::thread poster([&] {
        try {
            // The exception is thrown inside the pump on the test thread but comes out here, in
            // the thread that waits for the job.
            executeInMainThread([] { throw std::runtime_error("job failed"); }, MAIN_THREAD_WAIT);
        } catch (const std::runtime_error&) {
            threw = true;
        }
        done = true;
    });
    while (!done) {
        pumpMainThread();
        std::this_thread::yield();
    }
    poster.join();
    EXPECT_TRUE(threw);
}

TEST(MainThread, AFailingJobNobodyWaitsForDoesNotStopThePump) {
    MainThreadBinding binding;
    bool laterRan = false;
    executeInMainThread([] { throw std::runtime_error("job failed"); }, MAIN_THREAD_QUEUED);
    executeInMainThread([&] { laterRan = true; }, MAIN_THREAD_QUEUED);
    // The failed job counts as run, and its exception does not leave the pump.
    EXPECT_EQ(pumpMainThread(), 2);
    EXPECT_TRUE(laterRan);
}

TEST(MainThread, PostingFailsWithoutAMainThread) {
    bool ran = false;
    EXPECT_FALSE(isMainThread());
    EXPECT_FALSE(executeInMainThread([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(MainThread, EndingTheBindingDropsQueuedJobsAndReleasesWaiters) {
    // Held by pointer so that the test can end the binding while the poster is still waiting.
    auto binding = std::make_unique<MainThreadBinding>();
    std::atomic<bool> queued = false;
    // The hook signals that the job is in the queue. Ending the binding before that would test a
    // post without a main thread instead of a queued job being dropped.
    Function<void()> wakeUp = [&] { queued = true; };
    setMainThreadWakeUp(wakeUp);
    bool ran = false;
    std::atomic<int> answer = -1;
    std::thread poster([&] { answer = executeInMainThread([&] { ran = true; }, MAIN_THREAD_WAIT) ? 1 : 0; });
    while (!queued) {
        std::this_thread::yield();
    }
    // The hook writes to a local variable, so it is taken out before the test returns.
    setMainThreadWakeUp(nullptr);
    binding.reset();
    poster.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_FALSE(ran);
}

TEST(MainThread, TheWakeUpHookHearsOfEveryPost) {
    MainThreadBinding binding;
    std::atomic<int> wakeUps = 0;
    const Function<void()> previous = setMainThreadWakeUp([&] { ++wakeUps; });
    EXPECT_TRUE(previous.isEmpty());
    // Both posts wake the main thread, although the first job has not been pumped when the second
    // arrives.
    std::thread([] {
        executeInMainThread([] {});
        executeInMainThread([] {});
    }).join();
    executeInMainThread([] {}); // runs at once: nothing to wake
    EXPECT_EQ(wakeUps.load(), 2);
    setMainThreadWakeUp(nullptr);
    pumpMainThread();
}

TEST(MainThread, OnlyTheBoundThreadIsMainAndPumps) {
    MainThreadBinding binding;
    EXPECT_TRUE(isMainThread());
    bool otherIsMain = true;
    bool otherPumpStopped = false;
    std::thread([&] {
        otherIsMain = isMainThread();
        // Caught inside the thread, since an exception that leaves a thread function ends the
        // process.
        try {
            pumpMainThread();
        } catch (const StopException&) {
            otherPumpStopped = true;
        }
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(otherPumpStopped);
    EXPECT_THROW(MainThreadBinding second, StopException);
}

TEST(MainThread, PumpingWithoutABindingIsAnInternalError) {
    EXPECT_THROW(pumpMainThread(), StopException);
}

TEST(MainThread, AJobThatPostsItselfAgainRunsOncePerPump) {
    MainThreadBinding binding;
    int runs = 0;
    Function<void()> job;
    job = [&] {
        ++runs;
        executeInMainThread(job, MAIN_THREAD_QUEUED);
    };
    executeInMainThread(job, MAIN_THREAD_QUEUED);
    // The job queues itself again while the pump runs, yet the pump ends after one: what is posted
    // during a pump waits for the next.
    EXPECT_EQ(pumpMainThread(), 1);
    EXPECT_EQ(pumpMainThread(), 1);
    // The second run has posted a third, which is still queued here and is dropped with the
    // binding.
    EXPECT_EQ(runs, 2);
    job = nullptr;
}

TEST(MainThread, ANestedPumpKeepsTheOrder) {
    MainThreadBinding binding;
    std::vector<int> order;
    executeInMainThread(
        [&] {
            order.push_back(1);
            // Jobs 2 and 3 are queued while this one runs. Whichever of the two pumps takes them,
            // they must run once each, after job 1 and in posting order.
            pumpMainThread();
        },
        MAIN_THREAD_QUEUED);
    executeInMainThread([&] { order.push_back(2); }, MAIN_THREAD_QUEUED);
    executeInMainThread([&] { order.push_back(3); }, MAIN_THREAD_QUEUED);
    pumpMainThread();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
