/*
 * Drives the low-memory checker with made-up readings and counts how often it calls back. A probe
 * supplies the readings, start hands over the callback, and checkNow makes one check on the
 * checker's own thread and returns when it is done, so results can be compared right after it. The
 * last test reads the real system memory instead.
 */
#include "tulmar/thread/LowSystemMemoryChecker.h"
#include "tulmar/thread/ThisThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tulmar;

namespace {
constexpr u64 GIB = u64(1) << 30;
}

TEST(LowSystemMemoryChecker, CallsBackOncePerLowSpellFromItsOwnThread) {
    // Available memory per check, and the callbacks seen after it.
    struct Step {
        Optional<SystemMemoryStatus> status;
        int callbacks;
    };
    // 8 of 16 GiB is enough; 1 GiB is low and calls back; half a GiB belongs to the same spell and
    // stays silent. A missing reading calls nothing, 4 GiB ends the spell, and the next fall to 1
    // GiB calls back a second time.
    const Step steps[] = {
        {SystemMemoryStatus{16 * GIB, 8 * GIB}, 0}, {SystemMemoryStatus{16 * GIB, GIB}, 1},
        {SystemMemoryStatus{16 * GIB, GIB / 2}, 1}, {NONE, 1},
        {SystemMemoryStatus{16 * GIB, 4 * GIB}, 1}, {SystemMemoryStatus{16 * GIB, GIB}, 2},
    };
    LowSystemMemoryChecker checker(10000);
    std::atomic<size_t> step = 0;
    checker.setProbe([&] { return steps[step.load()].status; });
    std::atomic<int> callbacks = 0;
    std::thread::id calledOn;
    String calledOnName;
    checker.start([&] {
        ++callbacks;
        calledOn = std::this_thread::get_id();
        calledOnName = getThreadName();
    });
    EXPECT_TRUE(checker.isRunning());
    for (size_t i = 0; i < std::size(steps); ++i) {
        step = i;
        checker.checkNow();
        EXPECT_EQ(callbacks.load(), steps[i].callbacks) << "check " << i;
    }
    EXPECT_NE(calledOn, std::this_thread::get_id());
    EXPECT_EQ(calledOnName, String(u"TulmarMemoryCheck"));
    checker.stop();
    EXPECT_FALSE(checker.isRunning());
}

TEST(LowSystemMemoryChecker, ACheckOnAStoppedCheckerDoesNothing) {
    LowSystemMemoryChecker checker(10000);
    int probes = 0;
    checker.setProbe([&] {
        ++probes;
        // No available memory would surely count as low, so a check that went ahead could not go
        // unnoticed.
        return Optional<SystemMemoryStatus>(SystemMemoryStatus{16 * GIB, 0});
    });
    // Covers a checker that was never started; the call after stop covers one that no longer runs.
    checker.checkNow();
    checker.start([] {});
    checker.stop();
    checker.checkNow();
    EXPECT_EQ(probes, 0);
}

TEST(LowSystemMemoryChecker, AFailingCallbackDoesNotEndTheChecks) {
    LowSystemMemoryChecker checker(10000);
    std::atomic<bool> low = true;
    checker.setProbe([&] { return Optional<SystemMemoryStatus>(SystemMemoryStatus{16 * GIB, low ? 0 : 8 * GIB}); });
    std::atomic<int> callbacks = 0;
    checker.start([&] {
        ++callbacks;
        throw std::runtime_error("callback failed");
    });
    checker.checkNow();
    // The spell must end in between, or the third check would belong to the first spell and the
    // count would stay at 1.
    low = false;
    checker.checkNow();
    low = true;
    checker.checkNow();
    EXPECT_EQ(callbacks.load(), 2);
}

TEST(LowSystemMemoryChecker, ReadsTheSystemMemory) {
    const Optional<SystemMemoryStatus> status = LowSystemMemoryChecker::readSystemMemory();
    ASSERT_TRUE(status);
    EXPECT_GT(status->totalBytes, 0u);
    // The amounts differ between machines, so only their relation can be checked.
    EXPECT_LE(status->availableBytes, status->totalBytes);
}
