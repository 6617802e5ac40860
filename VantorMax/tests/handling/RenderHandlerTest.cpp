#include "HandlingFixture.h"

#include "VantorMax/core/ClosingCallbacks.h"
#include "VantorMax/core/RendererSettingIds.h"

#include "tulmar/io/Files.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/render/MessageIds.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

namespace Tulmar::Vantor::HandlingTest {

using ::testing::ElementsAre;
using ::testing::IsSubsetOf;

TEST(ClosingCallbacksTest, RunLastFirstAndAThrowingOneDoesNotStopTheOthers) {
    ClosingCallbacks callbacks;
    std::vector<int> order;
    callbacks.pushCleanupFunction([&] { order.push_back(1); });
    callbacks.pushCleanupFunction([] { throw std::runtime_error("cannot unregister"); });
    callbacks.pushCleanupFunction([&] { order.push_back(3); });
    RecordingLogger logger;

    callbacks.runCleanupStack(&logger);

    EXPECT_THAT(order, ElementsAre(3, 1));
    EXPECT_EQ(callbacks.size(), 0);
    ASSERT_EQ(logger.messages().size(), 1u);
    EXPECT_EQ(logger.messages()[0].id, MessageId::INTERNAL_ERROR);
    EXPECT_EQ(logger.messages()[0].text, String(u"cannot unregister"));
    // Run again, nothing is left to run.
    callbacks.runCleanupStack(&logger);
    EXPECT_THAT(order, ElementsAre(3, 1));
}

TEST(RefreshDelayTest, GrowsByFivePercentUpToHalfASecond) {
    std::vector<i64> delays{30};
    while (delays.back() < 500) {
        delays.push_back(nextRefreshDelay(delays.back()));
    }
    // The gap after the 67th refresh is the first of 500 ms.
    ASSERT_EQ(delays.size(), 68u);
    EXPECT_LT(delays[66], 500);
    EXPECT_THAT(std::vector<i64>(delays.begin(), delays.begin() + 14),
                ElementsAre(30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 44, 46));
    EXPECT_EQ(nextRefreshDelay(500), 500);
}

class RenderHandlerTest : public HandlingFixture {};

TEST_F(RenderHandlerTest, OfflineRefreshesBackOffOnTheProcessClock) {
    ManualClock clock;
    mHost.settings->setProperty(SettingId::VFB_TYPE, Property(1));
    // The render waits on the manual clock for a pass that never comes until it is stopped.
    planPasses(1, 1000000);
    RenderHandler handler(mParams, nullptr, mHost);
    ASSERT_TRUE(handler.beginRender());
    const i64 start = clockMs();
    advanceAndPump(clock, 16000);
    EXPECT_TRUE(handler.finishRender());

    const std::vector<i64>& times = mHost.window.refreshTimes;
    ASSERT_GT(times.size(), 70u);
    std::vector<i64> gaps{times[0] - start};
    for (size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
    }
    i64 expected = 30;
    for (size_t i = 0; i < gaps.size(); ++i) {
        EXPECT_EQ(gaps[i], expected) << "refresh " << i;
        expected = nextRefreshDelay(expected);
    }
    EXPECT_LT(gaps[66], 500);
    EXPECT_EQ(gaps[67], 500);
    // Only the end of the render cancels them.
    const size_t count = times.size();
    advanceAndPump(clock, 2000);
    EXPECT_EQ(mHost.window.refreshTimes.size(), count);
}

TEST_F(RenderHandlerTest, AThrowingRefreshIsReportedAndTheRefreshesGoOn) {
    ManualClock clock;
    mHost.settings->setProperty(SettingId::VFB_TYPE, Property(1));
    mHost.window.throwOnRefresh = true;
    planPasses(1, 1000000);
    RenderHandler handler(mParams, nullptr, mHost);
    ASSERT_TRUE(handler.beginRender());
    advanceAndPump(clock, 1000);
    EXPECT_TRUE(handler.finishRender());

    // 30 + 31 + ... ms: more than twenty refreshes in a second, each one reported.
    const size_t refreshes = mHost.window.refreshTimes.size();
    EXPECT_GT(refreshes, 20u);
    const std::vector<LogMessage> messages = mHost.logger->messages();
    EXPECT_EQ(size_t(std::count_if(messages.begin(), messages.end(),
                                   [](const LogMessage& message) {
                                       return message.id == MessageId::INTERNAL_ERROR && message.isError == 1 &&
                                              message.text == String(u"the window is gone");
                                   })),
              refreshes);
}

TEST_F(RenderHandlerTest, AnyOtherFrameBufferTypeSchedulesNoOfflineRefresh) {
    ManualClock clock;
    mHost.settings->setProperty(SettingId::VFB_TYPE, Property(2));
    planPasses(1, 1000000);
    RenderHandler handler(mParams, nullptr, mHost);
    ASSERT_TRUE(handler.beginRender());
    advanceAndPump(clock, 1000);
    EXPECT_TRUE(handler.finishRender());
    EXPECT_TRUE(mHost.window.refreshTimes.empty());
}

namespace {

/// The calls of `log` that are among `wanted`, in the order they came.
std::vector<std::string> callsAmong(const CallLog& log, const std::vector<std::string>& wanted) {
    std::vector<std::string> found;
    for (const std::string& call : log.calls()) {
        if (std::find(wanted.begin(), wanted.end(), call) != wanted.end()) {
            found.push_back(call);
        }
    }
    return found;
}

/// What finishRender does after the render thread stopped, in its order: the slave's end, the elements, the end of
/// the render protocol on every tracked scene object, the return to idle, the usage data and the closing callbacks'
/// dialog refresh.
std::vector<std::string> finishingCalls(const std::string& elementsCall, const i32 endState) {
    return {"dr.finishSlaveRender",
            elementsCall,
            "object.renderEnd",
            "dr.returnToIdle",
            "host.sendRenderEndTelemetry " + std::to_string(endState),
            "host.refreshRenderSetupDialog"};
}

} // namespace

struct OfflineCase {
    const char* name;
    /// The wait loop's turn from which, once a pass is rendered, "file pre-open" is broadcast (-1: never).
    i32 notifyAfterPolls;
    /// The wait loop's turn from which the render is asked to finish gracefully (-1: never).
    i32 finishAfterPolls;
    i32 passes;
    i64 passMs;
    i32 endState;
    const char* elementsCall;
    bool threadStoppedLine;
};

class OfflineRenderTest : public HandlingFixture, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineRenderTest, EndsInTheFixedOrder) {
    const OfflineCase& c = GetParam();
    auto* const object = new TestObject();
    object->renderEndLog = &mHost.log;
    addNode(object);
    mHost.notifyAfterPolls = c.notifyAfterPolls;
    mHost.notifyCode = NOTIFY_FILE_PRE_OPEN;
    mHost.finishAfterPolls = c.finishAfterPolls;
    planPasses(c.passes, c.passMs);
    const int messagesBefore = GetCOREInterface()->processPendingMessagesCount();
    {
        RenderHandler handler(mParams, nullptr, mHost);
        EXPECT_TRUE(handler.runOfflineRender());
        EXPECT_FALSE(handler.isRenderThreadRunning());
        EXPECT_EQ(handler.getReferenceManager(), nullptr);
        EXPECT_EQ(handler.getClosingCallbacks().size(), 0);
    }
    EXPECT_EQ(mHost.core->getEndState(), c.endState);
    // The wait loop ran on this thread while the render thread rendered, a turn every 10 ms at the least, and
    // let 3ds Max handle its messages in each.
    EXPECT_GE(mHost.polls, 1);
    for (size_t i = 1; i < mHost.pollTimes.size(); ++i) {
        EXPECT_GE(mHost.pollTimes[i] - mHost.pollTimes[i - 1], 10);
    }
    EXPECT_GE(GetCOREInterface()->processPendingMessagesCount() - messagesBefore, mHost.polls - 1);
    const std::vector<std::string> finishing = finishingCalls(c.elementsCall, c.endState);
    const std::vector<std::string> tail = callsAmong(mHost.log, finishing);
    // The first dialog refresh is the one at the start of the render.
    ASSERT_EQ(tail.size(), finishing.size() + 1);
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), finishing);
    EXPECT_EQ(object->renderEnds, 1);
    const std::vector<std::string> timing = mHost.logger->lines(LogLineType::TIMING);
    EXPECT_EQ(std::count(timing.begin(), timing.end(), "RenderHandler:: Render thread stopped"),
              c.threadStoppedLine ? 1 : 0);
    EXPECT_EQ(std::count(timing.begin(), timing.end(), "RenderHandler:: render thread invoke"), 1);
    // The handler's notifications went with it.
    BroadcastNotification(NOTIFY_FILE_PRE_OPEN);
}

INSTANTIATE_TEST_SUITE_P(Cases, OfflineRenderTest,
                         ::testing::Values(OfflineCase{"completes", -1, -1, 3, 5, RenderEndState::COMPLETE,
                                                       "elements.save 1", false},
                                           // Opening a file stops the render; the passes before the stop are its
                                           // result, so the elements are saved.
                                           OfflineCase{"fileOpenStopsIt", 3, -1, 1000000, 1,
                                                       RenderEndState::FINISHED_EARLY, "elements.save 1", true},
                                           // A render finished early keeps the passes it rendered, and so its elements.
                                           OfflineCase{"finishedEarly", -1, 3, 1000000, 1,
                                                       RenderEndState::FINISHED_EARLY, "elements.save 1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderHandlerTest, AnInteractiveRenderEndsInTheSameOrderAndLeavesInteractiveMode) {
    auto* const object = new TestObject();
    object->renderEndLog = &mHost.log;
    addNode(object);
    prepareParams(true);
    // Passes too long to finish: the stop that ends the render finds no result, so nothing is saved.
    planPasses(1000000, 100000);
    RenderHandler handler(mParams, nullptr, mHost);
    ASSERT_TRUE(handler.beginRender());
    ASSERT_TRUE(mHost.settings->getProperty(SettingId::INTERACTIVE).asBool());
    EXPECT_TRUE(handler.finishRender());

    // The core renders the following renders as production ones again.
    EXPECT_FALSE(mHost.settings->getProperty(SettingId::INTERACTIVE).asBool());
    const std::vector<std::string> finishing = finishingCalls("elements.save 0", RenderEndState::ABORTED);
    const std::vector<std::string> tail = callsAmong(mHost.log, finishing);
    ASSERT_EQ(tail.size(), finishing.size() + 1);
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), finishing);
}

TEST_F(RenderHandlerTest, AStopBeforeTheRenderEndsItAtOnce) {
    // Without the stop the render would wait for days of passes.
    planPasses(1, 100000000);
    mHost.core->stop();
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());
    EXPECT_EQ(mHost.core->getEndState(), RenderEndState::ABORTED);
    EXPECT_TRUE(mHost.log.contains("elements.save 0"));
}

TEST_F(RenderHandlerTest, AnExceptionOnTheRenderThreadIsReportedAndTheRenderEnds) {
    mHost.logger->throwOnRendering = true;
    planPasses(1, 0);
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());
    const std::vector<LogMessage> messages = mHost.logger->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, MessageId::INTERNAL_ERROR);
    EXPECT_EQ(messages[0].isError, 1);
    EXPECT_EQ(messages[0].text, String(u"the log is full"));
}

TEST_F(RenderHandlerTest, SceneExportPathWritesTheSceneInsteadOfRendering) {
    const std::string path = ::testing::TempDir() + "handling-scene.txt";
    mHost.settings->setProperty(SettingId::SCENE_EXPORT_PATH, Property(String::fromUtf8(path)));
    planPasses(1, 100000000);
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());
    EXPECT_TRUE(Io::fileExists(Io::Path(String::fromUtf8(path))));
    EXPECT_TRUE(mHost.log.contains("elements.save 1"));
    std::remove(path.c_str());
}

TEST_F(RenderHandlerTest, AMaterialEditorPreviewGoesToTheOutputBitmapAlone) {
    mParams.inMtlEdit = TRUE;
    BitmapInfo info;
    info.SetWidth(8);
    info.SetHeight(6);
    info.SetType(BMM_FLOAT_RGBA_32);
    Bitmap* const output = TheManager->Create(&info);
    RenderPlan plan;
    plan.passCount = 1;
    plan.step = renderTestPattern;
    mHost.core->setRenderPlan(plan);
    {
        RenderHandler handler(mParams, output, mHost);
        EXPECT_TRUE(handler.runOfflineRender());
    }
    BMM_Color_fl pixel;
    output->GetLinearPixels(7, 0, 1, &pixel);
    EXPECT_GT(pixel.r, 0.5f);
    EXPECT_TRUE(mHost.log.contains("host.applyMtlEditorSettings"));
    EXPECT_TRUE(mHost.log.contains("elements.save 0"));
    // No scene notifications, no render-in-progress flag and so no dialog refresh, no wait loop.
    EXPECT_FALSE(mHost.log.contains("host.refreshRenderSetupDialog"));
    EXPECT_FALSE(mHost.log.contains("fb.updateControlStates"));
    EXPECT_EQ(mHost.polls, 0);
    output->DeleteThis();
}

TEST_F(RenderHandlerTest, DestroyingAHandlerThatStillRendersStopsTheRender) {
    planPasses(1, 100000000);
    {
        RenderHandler handler(mParams, nullptr, mHost);
        ASSERT_TRUE(handler.beginRender());
        EXPECT_TRUE(handler.isRenderThreadRunning());
    }
    EXPECT_FALSE(mHost.core->isRendering());
    EXPECT_EQ(mHost.core->getEndState(), RenderEndState::ABORTED);
    // The notifications went with the handler.
    BroadcastNotification(NOTIFY_FILE_PRE_OPEN);
}

class SceneNotificationTest : public HandlingFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneNotificationTest, EndsAnInteractiveRenderAndAThrowingEndStaysInTheCallback) {
    const bool throws = GetParam();
    mHost.throwOnEndInteractive = throws;
    prepareParams(true);
    planPasses(1000000, 1);
    RenderHandler handler(mParams, nullptr, mHost);
    ASSERT_TRUE(handler.beginRender());
    EXPECT_NO_THROW(BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN));
    EXPECT_TRUE(mHost.log.contains("host.endInteractiveRender"));
    EXPECT_TRUE(handler.getReferenceManager()->sceneClosing);
    const std::vector<LogMessage> messages = mHost.logger->messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const LogMessage& message) {
                                return message.id == MessageId::INTERNAL_ERROR &&
                                       message.text == String(u"the renderer is gone");
                            }),
              throws ? 1 : 0);
    EXPECT_FALSE(handler.finishRender());
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneNotificationTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "throwingEnd" : "plainEnd"); });

TEST_F(RenderHandlerTest, AnEndThatDeletesTheHandlerAndThenFailsIsReportedToTheRendersLogger) {
    mHost.throwOnEndInteractive = true;
    prepareParams(true);
    planPasses(1000000, 1);
    alignas(RenderHandler) std::byte storage[sizeof(RenderHandler)];
    auto* const handler = new (storage) RenderHandler(mParams, nullptr, mHost);
    ASSERT_TRUE(handler->beginRender());
    // As the renderer does, ending the render deletes its handler; the memory is then wiped, so that whatever
    // still read the handler would find nothing of it.
    mHost.onEndInteractive = [&] {
        handler->~RenderHandler();
        std::memset(storage, 0, sizeof(storage));
    };
    EXPECT_NO_THROW(BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN));
    const std::vector<LogMessage> messages = mHost.logger->messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const LogMessage& message) {
                                return message.id == MessageId::INTERNAL_ERROR &&
                                       message.text == String(u"the renderer is gone");
                            }),
              1);
}

TEST_F(RenderHandlerTest, StopRenderThreadOnAnIdleThreadDoesNothing) {
    RenderHandler handler(mParams, nullptr, mHost);
    handler.stopRenderThread();
    EXPECT_TRUE(mHost.logger->lines(LogLineType::TIMING).empty());
    planPasses(1, 0);
    // No stop was left pending: the render runs its pass.
    EXPECT_TRUE(handler.runOfflineRender());
    EXPECT_EQ(mHost.core->getEndState(), RenderEndState::COMPLETE);
}

} // namespace Tulmar::Vantor::HandlingTest
