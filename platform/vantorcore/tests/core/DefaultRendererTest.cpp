#include "TestContext.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/StandbyThread.h"
#include "vantor/core/Core.h"
#include "vantor/pixels/Renderer.h"
#include "vantor/props/SimpleSettings.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Tulmar::Vantor::Testing::TestContext;

namespace {

/// An instance whose scene is only a coloured environment, rendered by the instance's own renderer.
class DefaultRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::startup(
            makeShared<TestContext>(2u, Optional<i32>(2), Io::Path(u"/config/"), Stack<PropertyDescriptor>()));
        core = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
        core->getFrameBuffer()->resize({16, 8});
        core->getScene()->setEnvironment(-1, ColorOrMap(Rgb(0.25f, 0.5f, 1.f)));
    }
    void TearDown() override {
        core.reset();
        Core::shutdown();
    }

    u64 passes() const { return core->getStatistics()->getCounter(StatisticsCounter::PASSES); }

    SharedPtr<IRenderingCore> core;
};

TEST_F(DefaultRendererTest, instanceRendersTheSceneByDefault) {
    core->render();
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
    const Rgb pixel = core->getFrameBuffer()->getStoredPixel(FrameBufferChannel::BEAUTY, {3, 5});
    EXPECT_EQ(pixel, Rgb(0.25f, 0.5f, 1.f, 0.f));
}

TEST_F(DefaultRendererTest, stopEndsTheRenderWithinOnePass) {
    constexpr i32 PASS_COUNT = 1000000;
    core->setRenderPlan(RenderPlan{PASS_COUNT, 0, makeRenderStep(*core->getScheduler())});
    StandbyThread renderThread;
    renderThread.invoke([this] { core->render(); });
    while (passes() < 2) {
        std::this_thread::yield();
    }
    core->stop();
    // Counted once the stop is made: passes are quick, and more may end between a count taken earlier and the stop.
    const u64 atStop = passes();
    core->stopRender();
    // The pass running when the stop came may still finish; no further pass starts. The passes before the stop
    // are the result of a stopped render.
    EXPECT_LE(passes(), atStop + 1);
    EXPECT_EQ(core->getEndState(), RenderEndState::FINISHED_EARLY);
    EXPECT_TRUE(core->isAborted());
}

} // namespace

namespace {

TEST_F(DefaultRendererTest, thePassLimitSettingSetsThePassCount) {
    core->getSettings()->setProperty(144, Property(3));
    core->render();
    EXPECT_EQ(passes(), 3u);
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
}

TEST_F(DefaultRendererTest, theTimeLimitEndsTheRenderAsComplete) {
    ManualClock processClock;
    // Each pass takes 20 ms of the process clock; the render must end after the pass that crosses 50 ms.
    RenderPlan plan{1000, 0, [&processClock](const RenderPassContext&) { processClock.advanceMs(20); }};
    plan.timeLimitMs = 50;
    core->setRenderPlan(plan);
    core->render();
    EXPECT_EQ(passes(), 3u);
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
}

} // namespace

namespace {

TEST_F(DefaultRendererTest, anInteractiveRenderRefinesUntilItIsStopped) {
    core->beginInteractive();
    StandbyThread renderThread;
    renderThread.invoke([this] { core->render(); });
    while (passes() < 3) {
        std::this_thread::yield();
    }
    core->stop();
    core->stopRender();
    EXPECT_GE(passes(), 3u);
    EXPECT_FALSE(core->isRendering());
}

} // namespace
