/*
 * Checks the worker pool, its priorities and the splitting of index ranges into tasks. Tasks go
 * into a queue ordered by priority, and worker threads take them from there. In manual mode the
 * workers leave the queue alone and tasks run on the test thread, through runPendingTasks or a
 * wait, which makes the order exact. Tests with real workers use gates and atomic flags to bring
 * the threads into a known state first. A task counts as finished only when the tasks it submitted
 * are finished too, so waiting for the root of a split range covers all its pieces.
 */
#include "Gate.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Tulmar;

namespace {
// A body piece as the task saw it.
struct Piece {
    i32 first;
    i32 end;
    // Index of the worker that split the piece off, or -1 if a thread outside the pool did.
    i32 creator;
    bool operator==(const Piece&) const = default;
};
} // namespace

TEST(ParallelFor, VisitsEveryIndexOnceWithRealWorkers) {
    constexpr i32 GRAIN = 25;
    Scheduler scheduler(4);
    // Takes in the empty range, the largest that still runs in place (25), the smallest that
    // becomes a task (26) and one that is split many times.
    for (const i32 count : {0, 1, GRAIN, GRAIN + 1, 1000000}) {
        std::vector<std::atomic<i32>> visits(static_cast<size_t>(count));
        std::atomic<i32> onWorkers = 0;
        const SharedPtr<Task> task = parallelFor(scheduler, 0, count, GRAIN, 4, true, [&](const i32 index) {
            visits[size_t(index)].fetch_add(1);
            // The index is empty on a thread that is not a worker of this scheduler, so this
            // counts the calls made on workers.
            if (scheduler.getWorkerThreadIndex()) {
                onWorkers.fetch_add(1);
            }
        });
        i32 wrong = 0;
        for (const auto& visit : visits) {
            wrong += visit.load() != 1;
        }
        EXPECT_EQ(wrong, 0) << count << " indices";
        if (count <= GRAIN) {
            // Short ranges run on the calling thread, without a task.
            EXPECT_EQ(task, nullptr) << count;
            EXPECT_EQ(onWorkers.load(), 0) << count;
        } else {
            ASSERT_NE(task, nullptr);
            // The call returned only after the whole range was done, which the plain loop over the
            // visits relies on as well.
            EXPECT_TRUE(task->isFinished());
            EXPECT_EQ(onWorkers.load(), count) << count;
        }
    }
}

TEST(ParallelForTask, AGrainBelowOneSplitsAnOffsetRangeIntoSingleIndices) {
    for (const i32 grain : {0, -5}) {
        SCOPED_TRACE(grain);
        // Held by pointer so that the failure branch below can leave the scheduler undestroyed.
        auto scheduler = std::make_unique<Scheduler>(1);
        scheduler->setManualMode(true);
        std::vector<Piece> pieces;
        auto root = makeShared<Detail::ParallelForTask>(-3, 4, grain, [&](i32 first, i32 end, i32) {
            pieces.push_back({first, end, 0});
        });
        // A grain below one is raised to one. Otherwise a single index would still count as too
        // long and be split without end.
        EXPECT_EQ(root->grain(), 1);
        scheduler->submit(root, 4);
        // Seven indices make seven tasks with one piece each, so 100 is ample for a split that
        // ends and stops one that does not.
        scheduler->runPendingTasks(100);
        if (scheduler->pendingTaskCount() > 0) {
            // A range that never shrinks is queued again and again. Destroyed, the scheduler would hand that endless
            // queue to its worker; left alone, its worker stays idle.
            (void)scheduler.release();
            ADD_FAILURE() << "the split never ends";
            continue;
        }
        // Lower halves run before the upper ones they queued, so the pieces do not arrive in index
        // order.
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });
        EXPECT_EQ(pieces, (std::vector<Piece>{
                              {-3, -2, 0}, {-2, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}}));
        EXPECT_TRUE(root->isFinished());
    }
}

TEST(ParallelForTask, SubmitsTheUpperHalfAndContinuesWithTheLowerHalf) {
    struct Case {
        i32 end;
        std::vector<Piece> afterFirstTask;
        i32 pendingAfterFirstTask;
    };
    // The first task runs on the test thread (manual mode), so it records creator -1.
    const Case cases[] = {
        {1, {{0, 1, -1}}, 0},
        {2, {{0, 1, -1}}, 1},
        {5, {{0, 1, -1}}, 2},
    };
    for (const Case& c : cases) {
        Scheduler scheduler(1);
        scheduler.setManualMode(true);
        std::vector<Piece> pieces;
        auto root = makeShared<Detail::ParallelForTask>(0, c.end, 1, [&](i32 first, i32 end, i32 creator) {
            pieces.push_back({first, end, creator});
        });
        scheduler.submit(root, 4);
        // The first task halves its range until one index is left and queues the upper half each
        // time. With an end of 5 the range shrinks from 5 to 2 to 1 indices: two halves are
        // pending and the piece from 0 to 1 has run.
        EXPECT_EQ(scheduler.runPendingTasks(1), 1);
        EXPECT_EQ(pieces, c.afterFirstTask) << c.end;
        EXPECT_EQ(scheduler.pendingTaskCount(), c.pendingAfterFirstTask) << c.end;
        // The root has done its own piece by now but stays unfinished while halves it queued are
        // pending.
        EXPECT_EQ(root->isFinished(), c.pendingAfterFirstTask == 0) << c.end;
        scheduler.runPendingTasks();
        EXPECT_EQ(i32(pieces.size()), c.end);
        EXPECT_TRUE(root->isFinished());
    }
}

TEST(ParallelForTask, SplitsRunAtPriorityTwoAfterHigherPriorityWork) {
    Scheduler scheduler(1);
    scheduler.setManualMode(true);
    std::vector<i32> order;
    scheduler.submit(makeShared<Detail::ParallelForTask>(0, 2, 1, [&](i32 first, i32, i32) { order.push_back(first); }),
                     4);
    // Runs index 0 and queues index 1 at priority 2, not at the root's 4. The task at 3 therefore
    // overtakes it, and the one at 1 comes after it.
    scheduler.runPendingTasks(1);
    scheduler.submit([&] { order.push_back(100); }, 3);
    scheduler.submit([&] { order.push_back(200); }, 1);
    scheduler.runPendingTasks();
    EXPECT_EQ(order, (std::vector<i32>{0, 100, 1, 200}));
}

TEST(ParallelForTask, RecordsTheWorkerThatSplitTheRange) {
    Scheduler scheduler(1);
    std::mutex mutex;
    std::vector<Piece> pieces;
    auto root = makeShared<Detail::ParallelForTask>(0, 4, 1, [&](i32 first, i32 end, i32 creator) {
        std::lock_guard lock(mutex);
        pieces.push_back({first, end, creator});
    });
    scheduler.submit(root, 4);
    root->wait();
    // The wait on the root covers every piece, so the list can be read without the mutex from here
    // on.
    ASSERT_EQ(pieces.size(), 4u);
    for (const Piece& piece : pieces) {
        // The first piece names worker 0 too: the split happens where the task runs, not on the
        // test thread that submitted it.
        EXPECT_EQ(piece.creator, 0) << piece.first;
    }
}

TEST(Scheduler, RunsHigherPrioritiesFirstAndEqualOnesInOrder) {
    Scheduler scheduler(2);
    scheduler.setManualMode(true);
    std::vector<int> order;
    // Pairs of id and priority. Ids 2 and 4 share priority 4 and keep their order, then comes 3,
    // then 1 and 5 at priority 2, and last 6, whose priority is negative.
    const std::pair<int, i32> submitted[] = {{1, 2}, {2, 4}, {3, 3}, {4, 4}, {5, 2}, {6, -1}};
    for (const auto& [id, priority] : submitted) {
        scheduler.submit([&order, id = id] { order.push_back(id); }, priority);
    }
    EXPECT_EQ(scheduler.runPendingTasks(), 6);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1, 5, 6}));
}

TEST(Scheduler, RealWorkersHonourPriorities) {
    Scheduler scheduler(1);
    Gate started;
    Gate gate;
    std::vector<int> order;
    // The blocker has the lowest priority, so the test must see it started before it queues the
    // rest; otherwise the worker could take those first, one by one as they arrive.
    const SharedPtr<Task> blocker = scheduler.submit(
        [&] {
            started.open();
            gate.pass();
        },
        0);
    // The one worker is busy, so the rest are all queued before any of them runs.
    started.pass();
    std::vector<SharedPtr<Task>> tasks;
    for (const auto& [id, priority] : {std::pair{1, 2}, {2, 4}, {3, 3}}) {
        tasks.push_back(scheduler.submit([&order, id = id] { order.push_back(id); }, priority));
    }
    gate.open();
    for (const auto& task : tasks) {
        task->wait();
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST(Scheduler, TellsWorkersTheirIndex) {
    Scheduler scheduler(3);
    EXPECT_EQ(scheduler.maxParallelWorkerThreadsCount(), 3);
    EXPECT_FALSE(scheduler.getWorkerThreadIndex());
    EXPECT_EQ(Scheduler::getWorkerThreadScheduler(), nullptr);
    // A second pool shows that the index belongs to one scheduler: a worker of the first has none
    // in the other.
    Scheduler other(1);
    struct Seen {
        Optional<i32> index;
        Optional<i32> otherIndex;
        Scheduler* scheduler = nullptr;
    };
    // Sized up front and never grown, so each task can write its own element without a lock. The
    // test reads an element only after waiting for its task.
    std::vector<Seen> seen(64);
    std::vector<SharedPtr<Task>> tasks;
    for (size_t i = 0; i < seen.size(); ++i) {
        tasks.push_back(scheduler.submit(
            [&, i] {
                seen[i] = {scheduler.getWorkerThreadIndex(), other.getWorkerThreadIndex(),
                           Scheduler::getWorkerThreadScheduler()};
            },
            2));
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        tasks[i]->wait();
        ASSERT_TRUE(seen[i].index);
        EXPECT_GE(*seen[i].index, 0);
        EXPECT_LT(*seen[i].index, 3);
        EXPECT_EQ(tasks[i]->getWorkerThreadIndex(), *seen[i].index);
        EXPECT_FALSE(seen[i].otherIndex);
        EXPECT_EQ(seen[i].scheduler, &scheduler);
    }
}

TEST(Scheduler, ManualModeRunsTasksOnlyWhenAsked) {
    Scheduler scheduler(2);
    scheduler.setManualMode(true);
    std::atomic<int> runs = 0;
    const SharedPtr<Task> first = scheduler.submit([&] { ++runs; }, 2);
    const SharedPtr<Task> second = scheduler.submit([&] { ++runs; }, 2);
    EXPECT_EQ(scheduler.pendingTaskCount(), 2);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(first->isFinished());
    // No thread has run the task yet, so there is no worker to name.
    EXPECT_EQ(first->getWorkerThreadIndex(), -1);

    EXPECT_EQ(scheduler.runPendingTasks(1), 1);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(first->isFinished());
    EXPECT_FALSE(second->isFinished());

    // Leaving manual mode hands the rest to the workers.
    scheduler.setManualMode(false);
    second->wait();
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(scheduler.pendingTaskCount(), 0);
}

TEST(Scheduler, AWaitInManualModeRunsWhatItWaitsFor) {
    Scheduler scheduler(2);
    scheduler.setManualMode(true);
    std::atomic<int> visits = 0;
    // The workers take nothing in manual mode, so the waiting call has to run the pieces itself or
    // it would never return.
    parallelFor(scheduler, 0, 100, 10, 4, true, [&](i32) { ++visits; });
    EXPECT_EQ(visits.load(), 100);
}

TEST(Scheduler, ExceptionsReachWaitAndWorkersSurvive) {
    Scheduler scheduler(1);
    const SharedPtr<Task> failing = scheduler.submit([] { throw std::runtime_error("task failed"); }, 2);
    EXPECT_THROW(failing->wait(), std::runtime_error);
    EXPECT_TRUE(failing->isFinished());
    // The task keeps its exception, so a second wait throws it again instead of reporting success.
    EXPECT_THROW(failing->wait(), std::runtime_error);

    std::atomic<bool> ran = false;
    // With one worker this runs on the very thread that the failing task threw on.
    scheduler.submit([&] { ran = true; }, 2)->wait();
    EXPECT_TRUE(ran);

    std::atomic<int> visits = 0;
    EXPECT_THROW(parallelFor(scheduler, 0, 1000, 10, 4, true,
                             [&](const i32 index) {
                                 ++visits;
                                 if (index == 777) {
                                     throw std::runtime_error("row failed");
                                 }
                             }),
                 std::runtime_error);
    // How many indices ran besides the failing one depends on the split and the timing, so the
    // exact number is left open.
    EXPECT_GT(visits.load(), 0);
}

TEST(Scheduler, ATaskFinishesAfterTheTasksItSubmitted) {
    Scheduler scheduler(2);
    Gate gate;
    std::atomic<bool> childRan = false;
    SharedPtr<Task> child;
    const SharedPtr<Task> parent = scheduler.submit(
        [&] {
            child = scheduler.submit(
                [&] {
                    gate.pass();
                    childRan = true;
                },
                2);
        },
        2);
    // The parent's function returns soon after it submits the child, but the closed gate holds the
    // child and with it the parent's end.
    EXPECT_FALSE(parent->wait(0));
    gate.open();
    parent->wait();
    EXPECT_TRUE(childRan);
    EXPECT_TRUE(child->isFinished());
}

TEST(Scheduler, NestedWaitOnASingleWorkerDoesNotDeadlock) {
    Scheduler scheduler(1);
    std::atomic<int> visits = 0;
    // The only worker is inside the outer task and waits for pieces that no other thread can take,
    // so its wait must run queued tasks.
    scheduler.submit([&] { parallelFor(scheduler, 0, 500, 5, 4, true, [&](i32) { ++visits; }); }, 2)->wait();
    EXPECT_EQ(visits.load(), 500);
}

TEST(Scheduler, AWorkerWaitingForATaskRunsWhatIsQueuedWhileItSleeps) {
    // Two workers: one waits for a task that the other runs; what that task then queues only the waiter can take.
    Scheduler scheduler(2);
    std::atomic<bool> started = false;
    std::atomic<bool> waiting = false;
    std::atomic<bool> queuedRan = false;
    bool queuedRanInTime = false;
    // Waits in real time with a limit, so a scheduler that fails the test gives false after ten
    // seconds instead of hanging.
    const auto until = [](const std::atomic<bool>& flag) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!flag && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return flag.load();
    };
    const SharedPtr<Task> outer = scheduler.submit(
        [&] {
            const SharedPtr<Task> running = scheduler.submit(
                [&] {
                    started = true;
                    until(waiting);
                    // Time for the waiter to fall asleep.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    scheduler.submit([&] { queuedRan = true; }, 1);
                    // Keeps this worker busy until the new task has run, so that only the worker
                    // asleep in the wait can take it.
                    queuedRanInTime = until(queuedRan);
                },
                1);
            // The other worker must have taken the task before the wait begins. Otherwise the
            // waiter could run it itself, and the other worker would be free for the late task.
            until(started);
            waiting = true;
            running->wait();
        },
        1);
    outer->wait();
    EXPECT_TRUE(queuedRanInTime);
}

TEST(Scheduler, AsManyQueuedTasksAsWorkersRunAtOnce) {
    // Each task waits until all have started: they finish only when every worker took one.
    for (const i32 workers : {2, 4, 8}) {
        SCOPED_TRACE(workers);
        Scheduler scheduler(workers);
        std::atomic<i32> arrived = 0;
        std::atomic<i32> metAll = 0;
        std::vector<SharedPtr<Task>> tasks;
        for (i32 i = 0; i < workers; ++i) {
            tasks.push_back(scheduler.submit(
                [&] {
                    ++arrived;
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (arrived < workers && std::chrono::steady_clock::now() < deadline) {
                        std::this_thread::yield();
                    }
                    // The number of arrivals never falls, so once all have started each task sees
                    // the full count. A task that gave up at the deadline adds nothing.
                    metAll += arrived == workers ? 1 : 0;
                },
                1));
        }
        for (const SharedPtr<Task>& task : tasks) {
            task->wait();
        }
        EXPECT_EQ(metAll.load(), workers);
    }
}

TEST(Scheduler, TimedWaitEndsByTheProcessClock) {
    ManualClock clock;
    Scheduler scheduler(1);
    Gate gate;
    const SharedPtr<Task> blocked = scheduler.submit([&] { gate.pass(); }, 2);
    std::atomic<bool> returned = false;
    bool finished = true;
    std::thread waiter([&] {
        finished = blocked->wait(100);
        returned = true;
    });
    // The waiter starts its 100 ms at whatever the clock then reads, so the clock is moved on
    // until the wait has returned.
    while (!returned) {
        clock.advanceMs(20);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_FALSE(finished);
    // The timeout ended the wait but not the task, which still sits at the gate. Opening it lets
    // the task finish, and the worker with it, before the scheduler is destroyed.
    gate.open();
    EXPECT_TRUE(blocked->wait());
}

TEST(Scheduler, DestructionRunsWhatIsQueued) {
    std::atomic<int> runs = 0;
    {
        Scheduler scheduler(1);
        // Still on when the scheduler is destroyed, so no worker can have run a task before that;
        // all five runs come from the destructor.
        scheduler.setManualMode(true);
        for (int i = 0; i < 5; ++i) {
            scheduler.submit([&] { ++runs; }, 2);
        }
    }
    EXPECT_EQ(runs.load(), 5);
}

TEST(Scheduler, ATaskIsSubmittedOnce) {
    Scheduler scheduler(1);
    scheduler.setManualMode(true);
    const SharedPtr<Task> task = makeShared<FunctionTask>([] {});
    scheduler.submit(task, 2);
    // The task is still queued from the first call, and a second entry for the same task is
    // refused with an exception.
    EXPECT_THROW(scheduler.submit(task, 2), StopException);
    scheduler.runPendingTasks();
}

TEST(Scheduler, HighPriorityInstanceIsOneProcessWidePool) {
    Scheduler& scheduler = Scheduler::highPriorityInstance();
    EXPECT_EQ(&scheduler, &Scheduler::highPriorityInstance());
    EXPECT_EQ(scheduler.maxParallelWorkerThreadsCount(), Scheduler::defaultWorkerCount());
    // The pool is shared by the whole process, so the priority set here outlasts this test.
    scheduler.setWorkerThreadsPriority(-2);
    EXPECT_EQ(scheduler.workerThreadsPriority(), -2);
    std::atomic<int> visits = 0;
    parallelFor(scheduler, 0, 100, 1, 4, true, [&](i32) { ++visits; });
    EXPECT_EQ(visits.load(), 100);
}

TEST(Scheduler, AContinuationThatIsQueuedAlreadyIsAnError) {
    struct HandsBack final : Task {
        SharedPtr<Task> next;
        // The returned task is taken as the continuation of this one, which must not end before
        // it.
        SharedPtr<Task> run() override { return next; }
    };
    Scheduler scheduler(1);
    scheduler.setManualMode(true);
    const auto task = makeShared<HandsBack>();
    // Submitting it here puts it in the queue, so it can no longer be accepted as a continuation.
    task->next = scheduler.submit([] {}, 2);
    scheduler.submit(task, 4);
    // The wait runs the task on this thread, and the error about its continuation is thrown to
    // whoever waits for it.
    EXPECT_THROW(task->wait(), StopException);
    // The refused continuation kept its place in the queue and runs exactly once.
    EXPECT_EQ(scheduler.runPendingTasks(), 1);
}
