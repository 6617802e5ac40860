/*
 * Drives one rendering core through whole renders and checks its states, counters, log, image,
 * settings and exports. The usual path is to set a plan, start the render on a second thread, move
 * a manual clock or send a request, and wait for that thread before reading the results. Polling
 * replaces sleeping, so the outcome does not hang on machine speed. Settings and logger belong to
 * the fixture and are shared with the core, which lets a test read what the core wrote to them.
 * Plans with a pass time of 0 are rendered directly on the test's thread.
 */
#include "../render/RecordingLogger.h"
#include "TestContext.h"
#include "base/image/ExrLoader.h"
#include "vantor/props/ConfSerialization.h"
#include "vantor/render/Statistics.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/Scheduler.h"
#include "tulmar/thread/StandbyThread.h"
#include "vantor/core/Core.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/MessageIds.h"
#include "vantor/scene/AttributeKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Tulmar::Vantor::Testing::RecordingLogger;
using Tulmar::Vantor::Testing::TestContext;

namespace {

/// Waits, without a time limit, for the render thread to reach a state; never sleeps on the clock.
template <typename Condition> void waitUntil(Condition condition) {
    while (!condition()) {
        std::this_thread::yield();
    }
}

/// An instance with a 4 x 3 frame buffer and a scene of one two-face mesh with two instances and one light,
/// rendered on its own thread.
class RenderingCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::startup(
            makeShared<TestContext>(2u, Optional<i32>(2), Io::Path(u"/config/"), Stack<PropertyDescriptor>()));
        core = Core::createInstance(settings, logger, u"Main1");
        core->getFrameBuffer()->resize({4, 3});
        const SharedPtr<IGeometryGroup> group = core->getScene()->createGeometryGroup(1, false);
        group->createMesh(2, 0);
        // The addresses of the node integers serve as identities for the host's nodes; their
        // values are not used.
        group->addInstance(AnimatedType<AffineTm>(AffineTm()), OpaqueHandle::of(&nodes[0]));
        group->addInstance(AnimatedType<AffineTm>(AffineTm()), OpaqueHandle::of(&nodes[1]));
        core->getScene()->addLightShader(OpaqueHandle::of(&nodes[2]), nullptr);
    }
    void TearDown() override {
        core.reset();
        Core::shutdown();
    }

    // The pass time is measured on the process clock, so with a ManualClock a pass of 100 ms lasts
    // until the test advances it. A test that needs its own work per pass hands in a step in place
    // of the test pattern.
    void plan(const i32 passes, const i64 passMs, RenderStep step = renderTestPattern) {
        core->setRenderPlan(RenderPlan{passes, passMs, std::move(step)});
    }
    /// Starts the render on `renderThread` and returns once it runs.
    void startRender() {
        // The plan needs a pass time that a ManualClock holds back. A render that ends before the
        // poll below sees it running would leave that poll waiting for ever.
        renderThread.invoke([this] { core->render(); });
        waitUntil([this] { return core->isRendering(); });
    }
    u64 passes() const { return core->getStatistics()->getCounter(StatisticsCounter::PASSES); }

    int nodes[3] = {};
    SharedPtr<SimpleSettings> settings = makeShared<SimpleSettings>();
    SharedPtr<RecordingLogger> logger = makeShared<RecordingLogger>();
    SharedPtr<IRenderingCore> core;
    StandbyThread renderThread;
};

} // namespace

TEST_F(RenderingCoreTest, rendersPassByPassOnTheProcessClock) {
    // Made before the render starts, so that the passes are timed by this clock from the
    // beginning.
    ManualClock clock;
    plan(3, 100);
    core->prepareRender();
    startRender();
    IStatistics& statistics = *core->getStatistics();
    EXPECT_EQ(core->getRenderState(), RenderState::RENDERING);
    EXPECT_EQ(statistics.getRenderProgress().first, Optional<f32>(0.f));
    // Three passes of 100 ms are still ahead; after the first one 200 ms remain.
    EXPECT_EQ(statistics.getRenderProgress().remainingMs, Optional<i64>(300));

    clock.advanceMs(100);
    waitUntil([&] { return passes() == 1; });
    EXPECT_TRUE(core->isRendering());
    EXPECT_EQ(statistics.getRenderProgress().remainingMs, Optional<i64>(200));
    // In the 4 x 3 image, pixel (2, 1) gives red 2/4 and green 1/3. Blue is the share of passes
    // done, 1/3 here and 3/3 at the end.
    EXPECT_EQ(core->getFrameBuffer()->getStoredPixel(FrameBufferChannel::BEAUTY, {2, 1}),
              Rgb(0.5f, 1.f / 3.f, 1.f / 3.f, 1.f));

    // One step covers both remaining passes. The wait after it is needed because the render thread
    // still has to notice the new time and finish.
    clock.advanceMs(200);
    renderThread.waitForThis();
    EXPECT_FALSE(core->isRendering());
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
    EXPECT_EQ(core->getRenderState(), RenderState::FINISHED);
    EXPECT_FALSE(core->isAborted());
    EXPECT_EQ(core->getFrameBuffer()->getStoredPixel(FrameBufferChannel::BEAUTY, {2, 1}).b, 1.f);

    EXPECT_EQ(passes(), 3u);
    EXPECT_DOUBLE_EQ(statistics.getPhaseTime(i32(RenderPhase::RENDERING)), 300.0);
    // Faces count per instance, 2 faces x 2 instances = 4, whereas the shared mesh counts as one
    // object.
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::FACES), 4u);
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::INSTANCES), 2u);
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::OBJECTS), 1u);
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::LIGHTS), 1u);
    // One sample a pixel in each pass: 4 x 3 pixels x 3 passes = 36.
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::SAMPLES), 36u);
    EXPECT_EQ(statistics.getCounter(StatisticsCounter::RAYS), 36u) << "a step of its own counts a ray a sample";
    EXPECT_EQ(statistics.getRenderProgress().first, Optional<f32>(1.f));
    EXPECT_EQ(statistics.getProgressRecord(), Optional<ProgressRecord>(ProgressRecord{6, true, 1.0}));

    EXPECT_EQ(logger->events(), (Stack<i32>{NotifyEvent::SCENE_STATISTICS}));
    ASSERT_EQ(logger->lines().size(), 2);
    EXPECT_EQ(logger->lines()[0].text, String(u"Rendering image..."));
    EXPECT_EQ(logger->lines()[1].type, LogLineType::STATUS);
    EXPECT_EQ(logger->lines()[1].text, String(u"Render finished after 3 passes."));
}

TEST_F(RenderingCoreTest, stopAndFinishGracefullyEndTheRenderWithTheirStates) {
    ManualClock clock;
    struct Case {
        const char* name;
        void (IRenderingCore::*request)();
        u64 passes;
        i32 endState;
        i32 renderState;
        bool aborted;
    };
    // The clock never moves in this test, so it is the request that ends the 1000 ms pass. A stop
    // throws the running pass away and leaves 0 passes; a graceful finish still counts it and is
    // no abort.
    const Case cases[] = {
        {"stop", &IRenderingCore::stop, 0, RenderEndState::ABORTED, RenderState::ABORTED, true},
        {"finishGracefully", &IRenderingCore::finishGracefully, 1, RenderEndState::FINISHED_EARLY,
         RenderState::FINISHED, false},
    };
    // Both rounds use the same core, so the second also shows that the earlier stop does not leak
    // into the next render.
    for (const Case& c : cases) {
        plan(4, 1000);
        core->prepareRender();
        startRender();
        ((*core).*c.request)();
        renderThread.waitForThis();
        EXPECT_EQ(passes(), c.passes) << c.name;
        EXPECT_EQ(core->getEndState(), c.endState) << c.name;
        EXPECT_EQ(core->getRenderState(), c.renderState) << c.name;
        EXPECT_EQ(core->isAborted(), c.aborted) << c.name;
    }
}

TEST_F(RenderingCoreTest, aStopBeforeRenderEndsTheNextRenderAtOnce) {
    i32 steps = 0;
    plan(1, 0, [&](const RenderPassContext&) { ++steps; });
    core->stop();
    // Preparing the render keeps the stop: a failed resume stops the core before the render starts.
    core->prepareRender();
    core->render();
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(core->getEndState(), RenderEndState::ABORTED);
    EXPECT_TRUE(core->isAborted());
    // The render ends before its opening log line, so not even "Rendering image..." appears.
    EXPECT_TRUE(logger->lines().empty());

    // The stop was used up.
    core->prepareRender();
    core->render();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
}

TEST_F(RenderingCoreTest, requestsWithoutARenderDoNotCarryOver) {
    i32 steps = 0;
    plan(2, 0, [&](const RenderPassContext&) { ++steps; });
    // Unlike stop(), these two requests are dropped when no render is running, so both planned
    // passes take place.
    core->finishGracefully();
    core->stopCurrentPass();
    core->render();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
}

TEST_F(RenderingCoreTest, stoppingThePassMovesOnToTheNext) {
    ManualClock clock;
    plan(2, 1000);
    startRender();
    // The clock stands still, so the first pass can be counted only because this call cut it
    // short. The render itself goes on with the second pass.
    core->stopCurrentPass();
    waitUntil([&] { return passes() == 1; });
    EXPECT_TRUE(core->isRendering());
    clock.advanceMs(2000);
    renderThread.waitForThis();
    EXPECT_EQ(passes(), 2u);
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
}

TEST_F(RenderingCoreTest, stopRenderReturnsOnceTheRenderHasEnded) {
    ManualClock clock;
    plan(3, 1000);
    startRender();
    core->stopRender();
    // Checked without waiting for the thread first, since stopRender() itself must not return
    // before the render is over.
    EXPECT_FALSE(core->isRendering());
    EXPECT_EQ(core->getEndState(), RenderEndState::ABORTED);
    // The thread's job may still be on its way out of render(); it has to be done before this
    // thread renders with the same core.
    renderThread.waitForThis();
    // With nothing running it returns at once and leaves no stop behind.
    core->stopRender();
    plan(1, 0);
    core->render();
    EXPECT_EQ(core->getEndState(), RenderEndState::COMPLETE);
}

TEST_F(RenderingCoreTest, aFailingStepIsReportedAndAbortsTheRender) {
    plan(3, 0, [](const RenderPassContext& context) {
        // Passes count from 0, so the second one throws and one finished pass remains in the
        // counter.
        if (context.pass == 1) {
            throw std::runtime_error("out of memory");
        }
    });
    // The exception does not leave render(): it becomes one error message carrying the exception's
    // text, and the third pass is never run.
    core->render();
    EXPECT_EQ(passes(), 1u);
    EXPECT_EQ(core->getEndState(), RenderEndState::ABORTED);
    ASSERT_EQ(logger->messages().size(), 1);
    EXPECT_EQ(logger->messages()[0].id, MessageId::INTERNAL_ERROR);
    EXPECT_EQ(logger->messages()[0].isError, 1);
    EXPECT_EQ(logger->messages()[0].text, String(u"The render failed: out of memory"));
}

TEST_F(RenderingCoreTest, startingFreshClearsTheImageUnlessItIsPreserved) {
    IFrameBuffer& frameBuffer = *core->getFrameBuffer();
    // The step draws nothing, so a change to the pixel can come only from the way the render
    // starts.
    plan(1, 0, [](const RenderPassContext&) {});
    const Rgb earlier(0.5f, 0.5f, 0.5f, 1.f);
    // Of these cases only a fresh start without a preserved region clears the pixel.
    const struct {
        bool startFresh;
        bool preserve;
        Rgb expected;
    } cases[] = {{false, false, earlier}, {true, true, earlier}, {true, false, Rgb()}};
    for (const auto& c : cases) {
        // Written anew in each round, so that no case depends on what the one before left behind.
        frameBuffer.setPixel(FrameBufferChannel::BEAUTY, {1, 1}, earlier);
        frameBuffer.setPreservedRegion(frameBuffer.getImageRect(), c.preserve);
        core->setStartFresh(c.startFresh);
        core->render();
        EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 1}), c.expected)
            << c.startFresh << c.preserve;
    }
}

TEST_F(RenderingCoreTest, postProcessingFollowsTheSettings) {
    IFrameBuffer& frameBuffer = *core->getFrameBuffer();
    frameBuffer.setPixel(FrameBufferChannel::BEAUTY, {0, 0}, Rgb(0.25f, 0.25f, 0.25f, 1.f));
    // Reads a single pixel the way the display does, with colour mapping and stamp applied; the
    // stored pixel stays as it was set.
    const auto shown = [&](const Pixel& p) {
        return frameBuffer
            .getPixels(FrameBufferChannel::BEAUTY, Bucket{p.x, p.y, p.x + 1, p.y + 1},
                       FetchFlag::COLOR_MAPPING | FetchFlag::RENDER_STAMP)
            .value()
            .at(0, 0);
    };
    settings->setProperty(340, Property(1.f));
    settings->setProperty(180, Property(true));
    settings->setProperty(200, Property(1));
    // Changed settings have no effect on the image until they are reapplied.
    EXPECT_EQ(shown({0, 0}).r, 0.25f);
    core->reapplyPostProcessing();
    // An exposure of 1 doubles the light: 0.25 x 2 = 0.5.
    EXPECT_FLOAT_EQ(shown({0, 0}).r, 0.5f);
    EXPECT_EQ(shown({0, 2}), Rgb(0.f, 0.f, 0.f, 1.f));

    // The tone-mapping switch leaves the exposure on; a highlight compression of 2 is tone mapping.
    settings->setProperty(332, Property(2.f));
    core->reapplyPostProcessing();
    // The curve is c (1 + c / b^2) / (1 + c) with c = 0.5 after exposure and b = 2, which gives
    // 0.375.
    EXPECT_NEAR(shown({0, 0}).r, 0.5f * (1.f + 0.5f / 4.f) / 1.5f, 1e-6f);
    settings->setProperty(331, Property(false));
    settings->setProperty(180, Property(false));
    core->onSettingsReset();
    // With tone mapping off the value returns to the exposed 0.5, and onSettingsReset() has
    // applied this without a separate reapply call.
    EXPECT_FLOAT_EQ(shown({0, 0}).r, 0.5f);
    EXPECT_EQ(shown({0, 2}).a, 1.f);
    EXPECT_EQ(shown({0, 2}).r, 0.f);
}

TEST_F(RenderingCoreTest, layeredFilesCarryThePostProcessingSettings) {
    // What the image editor reads back from a layered file, so that it shows the image as the render did.
    settings->setProperty(340, Property(1.5f));
    settings->setProperty(331, Property(false));
    settings->setProperty(363, Property(Stack<f32>{0.5f, 2.f}));
    core->reapplyPostProcessing();
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vantor-post-" + std::to_string(::getpid()) + ".vxr");
    ASSERT_TRUE(core->getFrameBuffer()->saveLayeredExr(Io::Path(String::fromUtf8(path.string())), IStatistics()));
    const Expected<ChannelImage> image = ExrLoader().load(Io::Path(String::fromUtf8(path.string())));
    // Removed before the assertions, so a failed one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->getAttribute<f32>(u"vantor.camera_exposureEv"), 1.5f);
    // The boolean setting is stored as an integer attribute, 0 for false.
    EXPECT_EQ(image->getAttribute<i32>(u"vantor.Enable tone mapping"), 0);
    // Arrays as their settings-file text.
    const Expected<Property> intensities = parseConfValue(
        PropertyType::FLOAT_ARRAY, image->getAttribute<String>(u"vantor.LightMix individual lights intensities"));
    ASSERT_TRUE(intensities);
    EXPECT_EQ(intensities->asFloatArray(), (Stack<f32>{0.5f, 2.f}));
    // Settings that are no post-processing stay out: the pass limit.
    EXPECT_FALSE(image->hasAttribute<i32>(u"vantor.main_passLimit"));
}

TEST_F(RenderingCoreTest, renderKindsAreWrittenToTheSettings) {
    EXPECT_EQ(settings->getProperty(812), Property(false));
    core->beginInteractive();
    EXPECT_EQ(settings->getProperty(812), Property(true));
    core->endInteractive();
    EXPECT_EQ(settings->getProperty(812), Property(false));
    core->beginInteractive();
    // Called with the interactive mode still on: preparing a production render must switch it off
    // by itself, without endInteractive().
    core->prepareProductionRender();
    EXPECT_EQ(settings->getProperty(812), Property(false));

    EXPECT_EQ(settings->getProperty(816), Property(-2));
    MaterialPreviewParams params;
    params.objectSize = 42.f;
    core->setupMaterialPreview(params, {});
    EXPECT_EQ(settings->getProperty(816), Property(-1));
    ASSERT_TRUE(core->getMaterialPreview());
    EXPECT_EQ(core->getMaterialPreview()->objectSize, 42.f);
    EXPECT_TRUE(core->getMaterialPreviewMaterials().empty());
}

TEST_F(RenderingCoreTest, notificationsAndProgressAreKept) {
    // Moves the display away from the beauty channel, so that the reset below has something to
    // undo.
    core->getFrameBuffer()->setDisplayedChannel(3);
    core->resetFrameBufferDisplay(0);
    EXPECT_EQ(core->getFrameBuffer()->getDisplayedChannel(), FrameBufferChannel::BEAUTY);
    core->onResumeSettingsChanged();
    core->switchDrInterface(0);
    core->resetFurtherServices();
    EXPECT_EQ(core->getRecordedNotifications(), (Stack<String>{u"resetFrameBufferDisplay 0", u"resumeSettingsChanged",
                                                               u"switchDrInterface 0", u"resetFurtherServices"}));

    core->showProgress(u"Preparing geometry", 1.5f);
    EXPECT_EQ(core->getProgressTitle(), String(u"Preparing geometry"));
    // The share of 1.5 passed above is limited to 1.
    EXPECT_EQ(core->getStatistics()->getRenderProgress().first, Optional<f32>(1.f));
    EXPECT_TRUE(core->getStatistics()->getRenderProgress().valid);
}

TEST_F(RenderingCoreTest, memoryUsageCountsTheFrameBuffersChannels) {
    RenderElementData element;
    core->getFrameBuffer()->addElement(element);
    core->getFrameBuffer()->addElement(element);
    // Beauty and the two added elements make 3 channels of 12 pixels at 16 bytes each, 576 bytes.
    // The same element added twice counts twice.
    EXPECT_EQ(core->getMemoryUsage().renderElements, 3u * 12u * 16u);
    EXPECT_EQ(core->getMemoryUsage().geometry, 0u);
}

TEST_F(RenderingCoreTest, schedulerHasTheConfiguredThreads) {
    // Set before the scheduler is first asked for; the later call must return the same object and
    // not build another.
    settings->setProperty(183, Property(2));
    Scheduler* scheduler = core->getScheduler();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(scheduler->maxParallelWorkerThreadsCount(), 2);
    EXPECT_EQ(core->getScheduler(), scheduler);
}

namespace {

/// Names the nodes that an instance's "max.sourceNode" attribute holds: the first is "Box001", the others none.
class NamingExportConfig final : public ISceneExportConfig {
public:
    // The pointer is compared by address and never followed, so it can point to anything that
    // outlives its use as an identity.
    explicit NamingExportConfig(const void* named, const bool compressed = false)
        : mNamed(named)
        , mCompressed(compressed) {}

    bool isCompressed() const override { return mCompressed; }
    OpaqueHandle getSourceNode(const AttributeSet& attributes) const override {
        const AttributeValue* value = attributes.get(hashCoreAttributeKey(CoreAttributeKeys::SOURCE_NODE));
        // A missing attribute and one that holds no handle both end as a null handle, which
        // getNodeName answers with no name.
        return value ? value->as<OpaqueHandle>(AttributeType::HANDLE).value_or(OpaqueHandle()) : OpaqueHandle();
    }
    Optional<String> getNodeName(const OpaqueHandle& node) const override {
        if (node.isNull()) {
            return NONE;
        }
        // A handle to some other node does get a name, "Unnamed"; the empty answer is kept for
        // null handles.
        return node.pointer() == mNamed ? String(u"Box001") : String(u"Unnamed");
    }

private:
    const void* mNamed;
    bool mCompressed;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(RenderingCoreTest, exportWritesTheSceneWithTheHostsNodeNames) {
    const SharedPtr<IInstance> first = core->getScene()->geometryGroups()[0]->instances()[0];
    // The second instance gets no source node, so the export below writes "-" in place of its
    // name.
    first->setAttribute(hashCoreAttributeKey(CoreAttributeKeys::SOURCE_NODE),
                        AttributeValue::of(AttributeType::HANDLE, OpaqueHandle::of(&nodes[0])));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vantor-export-" + std::to_string(::getpid()) + ".vrscene");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the link is made.
    std::ofstream(path) << "old export";
    // A second name of the old file keeps the old bytes only when the new ones went to a new file.
    const std::filesystem::path kept = path.string() + ".kept";
    std::filesystem::create_hard_link(path, kept);
    core->exportScene(Io::Path::fromNative(path.string()), NamingExportConfig(&nodes[0]));
    EXPECT_EQ(readAll(path), "# Vantor scene\ngroup 1 meshes 1\ninstance Box001\ninstance -\nlights 1\n");
    EXPECT_EQ(readAll(kept), "old export");
    std::filesystem::remove(path);
    std::filesystem::remove(kept);
    EXPECT_TRUE(logger->messages().empty());

    // A path that cannot be written does not throw: the core logs one message and reports the
    // render state as aborted.
    core->exportScene(Io::Path(u"/nonexistent-folder/scene.vrscene"), NamingExportConfig(&nodes[0]));
    ASSERT_EQ(logger->messages().size(), 1);
    EXPECT_EQ(logger->messages()[0].text,
              String(u"Cannot export the scene: \"/nonexistent-folder/scene.vrscene\" cannot be written."));
    EXPECT_EQ(core->getEndState(), RenderEndState::ABORTED);

    // A compressed export is refused with a second message. The file was removed above, so its
    // absence shows that nothing was written.
    core->exportScene(Io::Path::fromNative(path.string()), NamingExportConfig(&nodes[0], true));
    ASSERT_EQ(logger->messages().size(), 2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RenderingCoreFailureTest, aThrowingLoggerLeavesTheInstanceIdle) {
    class ThrowingLogger final : public ILogger {
    public:
        // A render logs a line as it starts, so this throws inside render() outside any step.
        void logText(const LogLine&) override { throw std::runtime_error("log file gone"); }
        void logMessage(const LogMessage&) override {}
        void notify(i32) override {}
    };
    Core::startup(makeShared<TestContext>(2u, Optional<i32>(2), Io::Path(u"/config/"), Stack<PropertyDescriptor>()));
    const SharedPtr<IRenderingCore> core =
        Core::createInstance(makeShared<SimpleSettings>(), makeShared<ThrowingLogger>(), u"Main1");
    // Contrast with a failing step, which is turned into a message: here the exception reaches the
    // caller, and the core must still reset its running state on the way out.
    EXPECT_THROW(core->render(), std::runtime_error);
    EXPECT_FALSE(core->isRendering());
    EXPECT_EQ(core->getEndState(), RenderEndState::ABORTED);
    // stopRender must not wait for a render that is gone.
    core->stopRender();
    Core::shutdown();
}
