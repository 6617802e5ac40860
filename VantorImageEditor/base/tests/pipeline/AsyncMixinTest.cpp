/*
 * Drives AsyncMixin through an operator whose background run stops at a gate, so that a test can
 * restart, cancel, wait or ask for a bitmap while a run is known to be under way. The usual order
 * is start(), entered.waitOpen(), the action under test and then release.open(); tests that need
 * no overlap open release first. The run counter rises only when a run completes, and it also
 * decides whether computeColor() has a bitmap to give. The last test checks which of two inputs
 * DependentMixin forwards.
 */
#include "FakeOperators.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/ThisThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::FakeSource;
using Testing::Gate;

constexpr ImageOperatorsFlags WAIT = ImageOperatorsFlag::WAIT_FOR_ASYNC;

/// An asynchronous operator whose first run holds until the test lets it go; it serves one bitmap once a run has
/// completed.
class GatedOperator : public AsyncMixin<ProgressMixin<IOperator>> {
public:
    // Opened from inside run(), so waiting for it proves that the run is under way and not merely
    // requested.
    Gate entered;
    // Stays open once opened: one open() lets the held run and all later ones through. Every test
    // that starts a run opens it before the operator leaves scope.
    Gate release;
    std::atomic<i32> runs = 0;
    std::atomic<bool> fail = false;
    // Written by the worker without a lock, so it is read only after wait() has returned.
    String threadName;

    // Shuts down here because run() uses the gates and counters of this class, which are destroyed
    // right after this body.
    ~GatedOperator() override { shutDown(); }

    void start() { restart(u"Pipeline_Test"); }

    i64 getStamp() override { return 0; }
    Stack<ElementInfo> getElements() override { return {}; }
    Bucket getDisplayWindow() override { return {}; }
    Bucket getDataWindow() override { return {}; }
    OptionalColor computeColor(const String&, const Bucket&, f32, ImageOperatorsFlags) override {
        if (runs.load() == 0) {
            return NONE;
        }
        // The colour carries the number of completed runs.
        return ColorBitmap(1, 1, Rgb(f32(runs.load())));
    }
    OptionalMono computeMono(const String&, const Bucket&, f32, ImageOperatorsFlags) override { return NONE; }

protected:
    void run() override {
        threadName = getThreadName();
        reportTitle(u"Test progress");
        // The title goes out before this gate opens and before the throw, so a failed run has a
        // title to take down.
        entered.open();
        release.waitOpen();
        // Throwing before the increment keeps failed runs out of the count.
        if (fail) {
            throw Exception(u"The job broke.");
        }
        ++runs;
    }
};

TEST(AsyncMixinTest, RestartsDuringARunCoalesceIntoOneMoreRun) {
    GatedOperator op;
    op.start();
    op.entered.waitOpen();
    for (i32 i = 0; i < 10; ++i) {
        op.start();
    }
    op.release.open();
    EXPECT_TRUE(op.wait());
    // The ten restarts share one pending request: the held run plus one more makes 2, not 11.
    EXPECT_EQ(op.runs.load(), 2);
}

TEST(AsyncMixinTest, WaitOnAnIdleOperatorAnswersTrueAtOnce) {
    GatedOperator op;
    EXPECT_TRUE(op.wait());
    // Cancelling with nothing requested must not turn the next wait into a failure.
    op.cancel();
    EXPECT_TRUE(op.wait());
}

TEST(AsyncMixinTest, WaitCoversTheRunUnderWaySoItsResultIsComplete) {
    GatedOperator op;
    op.start();
    op.entered.waitOpen();
    std::atomic<bool> waited = false;
    // Waits on a second thread because this one has to open the gate. Whether the wait begins
    // before or after that, it must answer true with one completed run.
    std::thread waiter([&] { waited = op.wait(); });
    op.release.open();
    waiter.join();
    EXPECT_TRUE(waited.load());
    EXPECT_EQ(op.runs.load(), 1);
}

TEST(AsyncMixinTest, CancelWithARunStillRequestedFailsTheWaitAndTheWaitingRequest) {
    GatedOperator op;
    op.start();
    op.entered.waitOpen();
    // Leaves a request pending behind the held run, which is what cancel() then drops.
    op.start();
    op.cancel();
    // The gate is still closed, so both this wait and the waiting request must return without the
    // run ending.
    EXPECT_FALSE(op.wait());
    EXPECT_FALSE(computeColorWaiting(op, u"", {0, 0, 1, 1}, 1.f, WAIT).has_value());
    op.release.open();
}

TEST(AsyncMixinTest, ARequestWithoutTheWaitFlagNeverWaits) {
    GatedOperator op;
    op.start();
    op.entered.waitOpen();
    // The run is held, so a request that waited would never return.
    EXPECT_FALSE(computeColorWaiting(op, u"", {0, 0, 1, 1}, 1.f, {}).has_value());
    op.release.open();
    ASSERT_TRUE(computeColorWaiting(op, u"", {0, 0, 1, 1}, 1.f, WAIT).has_value());
}

TEST(AsyncMixinTest, ARestartAfterACancelRunsWhileTheOldLoopIsStillAlive) {
    GatedOperator op;
    op.start();
    op.entered.waitOpen();
    op.cancel();
    op.start();
    op.release.open();
    EXPECT_TRUE(op.wait());
    // The held run still completes after its cancel, and the restart adds the second.
    EXPECT_EQ(op.runs.load(), 2);
}

TEST(AsyncMixinTest, ACancelledOperatorStartsAgainOnTheNextRestart) {
    GatedOperator op;
    op.release.open();
    op.start();
    EXPECT_TRUE(op.wait());
    op.cancel();
    op.start();
    EXPECT_TRUE(op.wait());
    EXPECT_EQ(op.runs.load(), 2);
}

TEST(AsyncMixinTest, TheThreadKeepsItsFullName) {
    GatedOperator op;
    op.release.open();
    op.start();
    ASSERT_TRUE(op.wait());
    EXPECT_EQ(op.threadName, String(u"_VANTOR_Pipeline_Test"));
}

TEST(AsyncMixinTest, AFailedRunIsLoggedTakesTheTitleDownAndTheLoopGoesOn) {
    GatedOperator op;
    Stack<String> logged;
    Stack<String> titles;
    op.logMessage = makeShared<Function<void(const String&)>>([&](const String& text) { logged.push(text); });
    op.progressTitle = makeShared<Function<void(const String&)>>([&](const String& text) { titles.push(text); });
    op.fail = true;
    op.release.open();
    op.start();
    ASSERT_TRUE(op.wait());
    EXPECT_EQ(logged, Stack<String>({u"The job broke."}));
    // The empty title ends the progress display, and it arrives although the run threw.
    EXPECT_EQ(titles, Stack<String>({u"Test progress", u""}));
    op.fail = false;
    op.start();
    ASSERT_TRUE(op.wait());
    // Only the second run counts, which also shows that the loop survived the exception.
    EXPECT_EQ(op.runs.load(), 1);
}

TEST(AsyncMixinTest, AMutedOperatorCallsNoSlot) {
    GatedOperator op;
    i32 calls = 0;
    op.progressTitle = makeShared<Function<void(const String&)>>([&](const String&) { ++calls; });
    op.muted = true;
    op.release.open();
    op.start();
    ASSERT_TRUE(op.wait());
    EXPECT_EQ(calls, 0);
}

/// Two inputs: everything that DependentMixin forwards comes from the first.
class TwoInputs : public DependentMixin<2, IOperator> {
public:
    OptionalColor computeColor(const String&, const Bucket&, f32, ImageOperatorsFlags) override { return NONE; }
};

TEST(DependentMixinTest, TheFirstInputWins) {
    FakeSource first;
    FakeSource second;
    first.stamp = 7;
    second.stamp = 9;
    first.elements = {{u"First", ElementInfo::RGB, 0}};
    second.elements = {{u"Second", ElementInfo::RGB, 0}};
    // Every value differs between the inputs, so an answer taken from the second or merged from
    // both would show.
    first.displayWindow = {0, 0, 4, 3};
    first.dataWindow = {1, 1, 3, 2};
    second.displayWindow = second.dataWindow = {0, 0, 9, 9};
    first.monos[u"VANTOR_FB_WEIGHTS"] = MonoBitmap(1, 1, 3.f);
    TwoInputs op;
    op.setInput(0, &first);
    op.setInput(1, &second);
    EXPECT_EQ(op.getStamp(), 7);
    EXPECT_EQ(op.getElements(), first.elements);
    EXPECT_EQ(op.getDisplayWindow(), first.displayWindow);
    EXPECT_EQ(op.getDataWindow(), first.dataWindow);
    EXPECT_EQ(op.computeMono(u"VANTOR_FB_WEIGHTS", {0, 0, 1, 1}, 1.f, {}), first.monos[u"VANTOR_FB_WEIGHTS"]);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
