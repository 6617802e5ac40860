/*
 * Starts renders through RenderHandler against the fixture's host double and checks what each
 * start or restart does. Interactive tests take a running handler from beginInteractive(), change
 * settings, viewport or reference manager flags, call restartRender() and end with finishRender();
 * offline tests let runOfflineRender() return before they look. The results are read from the
 * host's call log, from the messages in its logger and from the state left in mParams and the
 * core's scene. Where a test has several steps it clears the log or the spy in between, so that a
 * check sees only the latest one.
 */
#include "HandlingFixture.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "vantor/render/MessageIds.h"

#include "maxsdk/ObjectTri.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace Tulmar::Vantor::HandlingTest {

namespace {

/// Depends on the settings block and keeps the plug-in's own messages it hears.
class MessageSpy final : public ReferenceMaker {
public:
    // Becoming a dependent through ReplaceReference is what makes 3ds Max deliver the target's
    // notifications to NotifyRefChanged.
    explicit MessageSpy(ReferenceTarget* target) { ReplaceReference(0, target); }
    // The reference has to go before the object does, or the target would keep notifying a
    // destroyed dependent.
    ~MessageSpy() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        // Both ends of the range are kept. Other notifications are acknowledged but not recorded,
        // so a test can compare the whole list by equality.
        if (message >= 0x10290 && message <= 0x10296) {
            messages.push_back(message);
        }
        return REF_SUCCEED;
    }
    // The spies live on a test's stack, so a request to delete the object must not free anything.
    void DeleteThis() override {}
    std::vector<RefMessage> messages;

private:
    RefTargetHandle mTarget = nullptr;
};

/// 3ds Max's asset tracking as a core interface, listed for its lifetime; it keeps the calls it gets.
class AssetTrackingSpy final : public FPInterfaceDesc {
public:
    struct Call {
        FunctionID function;
        std::vector<int> intArguments;
    };

    AssetTrackingSpy()
        : FPInterfaceDesc(Interface_ID(0x20235822, 0x2632197), L"AssetTracking", 0, nullptr, 0) {
        RegisterCOREInterface(this);
    }
    ~AssetTrackingSpy() override { UnRegisterCOREInterface(this); }

    FPStatus _dispatch_fn(const FunctionID function, TimeValue, FPValue&, FPParams* const params) override {
        Call call{function, {}};
        for (const FPValue& argument : params->params) {
            // An argument of another type is recorded as -1, which keeps the count and the
            // positions of the arguments as they were in the call.
            call.intArguments.push_back(argument.type == TYPE_INT ? argument.i : -1);
        }
        calls.push_back(call);
        return FPS_OK;
    }

    std::vector<Call> calls;
};

} // namespace

class StartSequenceTest : public HandlingFixture {
protected:
    /// An interactive render that refines until it is stopped.
    std::unique_ptr<RenderHandler> beginInteractive() {
        prepareParams(true);
        // A million passes are more than a test uses up, so the render is still running when the
        // test restarts it. The test has to end it with finishRender().
        planPasses(1000000, 1);
        auto handler = std::make_unique<RenderHandler>(mParams, nullptr, mHost);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(handler->beginRender());
        return handler;
    }

    // Copies the matching messages in the order they were logged; the result is empty when none
    // has the id.
    std::vector<LogMessage> messagesWithId(const i32 id) const {
        std::vector<LogMessage> result;
        for (const LogMessage& message : mHost.logger->messages()) {
            if (message.id == id) {
                result.push_back(message);
            }
        }
        return result;
    }
};

// The reference manager's flags as they stand before a restart, and whether that restart must set
// override 314 to 3, the sign that the core's cache is reused.
struct RestartCase {
    const char* name;
    bool viewChanged;
    bool sceneDirty;
    bool fullReparse;
    bool reusesCache;
};

class InteractiveRestartTest : public StartSequenceTest, public ::testing::WithParamInterface<RestartCase> {};

// The flags are set by hand, so each case tests only the decision restartRender() makes from them.
// With viewChanged alone the cache is reused; sceneDirty or fullReparse beside it rules that out.
TEST_P(InteractiveRestartTest, OnlyACameraMoveReusesTheCoreCache) {
    const RestartCase& c = GetParam();
    std::unique_ptr<RenderHandler> handler = beginInteractive();
    // The first pass exports everything.
    EXPECT_TRUE(mHost.log.contains("parser.parseFull 0 off"));
    EXPECT_FALSE(mHost.log.contains("host.setOverride 314 3"));
    ReferenceManager& references = *handler->getReferenceManager();
    references.viewChanged = c.viewChanged;
    references.sceneDirty = c.sceneDirty;
    references.fullReparse = c.fullReparse;
    // Without this the full parse of the first pass would still be in the log and fail the check
    // after the restart.
    mHost.log.clear();

    RenderHandler::RestartRequest request;
    handler->restartRender(request);

    EXPECT_EQ(mHost.log.contains("host.setOverride 314 3"), c.reusesCache);
    // Later passes update the scene instead of exporting it again.
    EXPECT_FALSE(mHost.log.contains("parser.parseFull 0 off"));
    // A restart is not a stop: the render thread has to be running again when restartRender()
    // returns.
    EXPECT_TRUE(handler->isRenderThreadRunning());
    const std::vector<std::string> timing = mHost.logger->lines(LogLineType::TIMING);
    // The rate is process-wide: it depends on the renders the program started in the last second.
    const std::vector<::testing::Matcher<std::string>> expected{
        ::testing::Eq("RenderHandler:: VFB refreshed after rendering"), ::testing::Eq("NEXT_RUN"),
        ::testing::Eq("VantorMax invoke"), ::testing::StartsWith("Current FPS: ")};
    // IsSupersetOf ignores order and additional lines, and the rate is matched by its beginning
    // because its number varies.
    EXPECT_THAT(timing, ::testing::IsSupersetOf(expected));
    EXPECT_TRUE(handler->finishRender());
}

// The last argument turns each case's name into the suffix of its test, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InteractiveRestartTest,
                         ::testing::Values(RestartCase{"cameraOnly", true, false, false, true},
                                           RestartCase{"cameraAndScene", true, true, false, false},
                                           RestartCase{"cameraAndFullExport", true, false, true, false},
                                           RestartCase{"sceneOnly", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSequenceTest, ARestartWithASizeTakesTheNewAspect) {
    std::unique_ptr<RenderHandler> handler = beginInteractive();
    RenderHandler::RestartRequest request;
    // The height is in the upper 32 bits and the width in the lower: this is 400 wide and 300
    // high, an aspect of 1.333.
    request.size = (u64(300) << 32) | 400u;
    request.hasSize = true;
    handler->restartRender(request);
    EXPECT_EQ(mParams.imageWidth, 400);
    EXPECT_EQ(mParams.imageHeight, 300);
    EXPECT_EQ(mParams.frameBufferWidth, 400);
    EXPECT_FLOAT_EQ(mParams.imageAspect, 400.f / 300.f);
    // The request is taken by reference and its size is used up, so passing it again would not
    // apply the size twice. That is why the flag is raised again for the second size.
    EXPECT_FALSE(request.hasSize);
    // The core's frame buffer has to follow the new size, not only the numbers in mParams.
    EXPECT_EQ(mHost.core->getFrameBuffer()->getSize(), Pixel(400, 300));

    // A collapsed window has no height and so no aspect, not an infinite one.
    request.size = 400u;
    // A plain 400 leaves the upper 32 bits zero, which means width 400 and height 0.
    request.hasSize = true;
    handler->restartRender(request);
    EXPECT_EQ(mParams.imageAspect, 0.f);
    EXPECT_TRUE(handler->finishRender());
}

// Follows the viewport through one interactive render: its framing at the start, a redraw that
// asks for a restart only after a change, and the restart that brings the change into the scene's
// camera. The redraw leaves just a request in the log, so the test calls restartRender() itself.
TEST_F(StartSequenceTest, AnOrthographicViewportIsFramedAndCroppedAsItShowsAndItsZoomRestarts) {
    mHost.realCamera = true;
    ViewExp13& view = MaxStandIn::activeView();
    view.setProjection(false, 0.7853982f, 100.f);
    view.SetZoom(2.5f);
    // The viewport's own render region: the middle half of the view, of the output's 4:3 shape.
    view.SetActiveRenderRegion(TRUE, Box2D{Point2(0.25f, 0.25f), Point2(0.75f, 0.75f)});
    std::unique_ptr<RenderHandler> handler = beginInteractive();

    // An orthographic viewport is 400 units wide at zoom 1.
    CameraData camera = mHost.core->getScene()->cameraData();
    EXPECT_TRUE(camera.get(camera.viewportOrtho));
    // 400 units times the zoom of 2.5.
    EXPECT_FLOAT_EQ(camera.get(camera.orthoWidth)[0], 1000.f);
    // The region of the 8 x 6 output, (2, 1.5) to (6, 4.5), is the part of the image the render fills.
    EXPECT_EQ(mParams.rendType, RENDTYPE_BLOWUP);
    // The window is a fraction of the output: 2 / 8 and 1.5 / 6 give 0.25, 6 / 8 and 4.5 / 6 give
    // 0.75.
    EXPECT_FLOAT_EQ(camera.get(camera.imageWindowMin).x, 0.25f);
    EXPECT_FLOAT_EQ(camera.get(camera.imageWindowMin).y, 0.25f);
    EXPECT_FLOAT_EQ(camera.get(camera.imageWindowMax).x, 0.75f);
    EXPECT_FLOAT_EQ(camera.get(camera.imageWindowMax).y, 0.75f);

    // Once the first pass is done, zooming the viewport asks for a restart, which frames the new zoom.
    const IStatistics& statistics = *mHost.core->getStatistics();
    // The wait is bounded to 2000 sleeps of a millisecond, so a render that finishes no pass
    // cannot hang the test.
    for (i32 wait = 0; wait < 2000 && statistics.getCounter(StatisticsCounter::PASSES) < 1; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mHost.log.clear();
    GetCOREInterface()->RedrawViews(0);
    // If a redraw without a change asked for a restart, the image would start over at each redraw
    // and never refine.
    EXPECT_FALSE(mHost.log.contains("host.requestInteractiveRestart")) << "a redraw of the same view";
    view.SetZoom(5.f);
    GetCOREInterface()->RedrawViews(0);
    EXPECT_TRUE(mHost.log.contains("host.requestInteractiveRestart"));
    // The request comes with the flag that tells the restart about a camera move, as in the
    // restart cases above.
    EXPECT_TRUE(handler->getReferenceManager()->viewChanged);
    RenderHandler::RestartRequest request;
    handler->restartRender(request);
    // The local camera was read before the restart, so it is fetched again. At zoom 5 the width is
    // 400 * 5 = 2000 units.
    camera = mHost.core->getScene()->cameraData();
    EXPECT_FLOAT_EQ(camera.get(camera.orthoWidth)[0], 2000.f);

    // Moving the region restarts as well.
    const auto restartsAfter = [&](const std::function<void()>& change) {
        // Waits for a finished pass as above, since a change in the viewport is expected to be
        // noticed from then on.
        for (i32 wait = 0; wait < 2000 && statistics.getCounter(StatisticsCounter::PASSES) < 1; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mHost.log.clear();
        change();
        GetCOREInterface()->RedrawViews(0);
        // Read before restartRender() can add to the log. The restart follows in either case, so
        // that the next change is compared with a view that has already been taken over.
        const bool restarts = mHost.log.contains("host.requestInteractiveRestart");
        handler->restartRender(request);
        return restarts;
    };
    EXPECT_TRUE(restartsAfter(
        [&] { view.SetActiveRenderRegion(TRUE, Box2D{Point2(0.f, 0.25f), Point2(0.5f, 0.75f)}); }));
    // The region moved to the left edge with its height unchanged, so only the two x bounds are
    // worth checking: 0 and 0.5.
    camera = mHost.core->getScene()->cameraData();
    EXPECT_FLOAT_EQ(camera.get(camera.imageWindowMin).x, 0.f);
    EXPECT_FLOAT_EQ(camera.get(camera.imageWindowMax).x, 0.5f);
    // This rectangle is separate from the active render region, and changing it has to count as a
    // change as well.
    EXPECT_TRUE(restartsAfter([&] { view.SetRegionRect(Box2D{Point2(0.1f, 0.1f), Point2(0.2f, 0.2f)}); }));
    EXPECT_TRUE(handler->finishRender());
    // The active view is shared by the whole program, so its region and zoom are put back for the
    // tests that follow.
    view.SetActiveRenderRegion(FALSE, Box2D{});
    view.SetZoom(1.f);
}

// The two blur switches as set before the render starts, and whether a later change of the segment
// count must be answered with FULL_REPARSE.
struct MotionBlurCase {
    const char* name;
    bool cameraBlur;
    bool geometryBlur;
    bool sendsFullReparse;
};

class MotionBlurChangeTest : public StartSequenceTest, public ::testing::WithParamInterface<MotionBlurCase> {};

TEST_P(MotionBlurChangeTest, AChangeBetweenPassesAsksForAFullExport) {
    const MotionBlurCase& c = GetParam();
    MessageSpy spy(mHost.renderer.block());
    mHost.settings->setProperty(SettingId::MB_USE_CAMERA, Property(c.cameraBlur));
    mHost.settings->setProperty(SettingId::MB_USE_GEOMETRY, Property(c.geometryBlur));
    std::unique_ptr<RenderHandler> handler = beginInteractive();
    // Drops what the settings above and the start of the render have sent, as only messages after
    // this point count.
    spy.messages.clear();

    // The segment count matters only to blurred motion, so with both switches off this change must
    // go without a message.
    mHost.settings->setProperty(SettingId::MB_SEGMENTS_TRANSFORM, Property(7));
    RenderHandler::RestartRequest request;
    handler->restartRender(request);

    EXPECT_EQ(spy.messages == std::vector<RefMessage>{VantorRefMsg::FULL_REPARSE}, c.sendsFullReparse);
    // The line above would also pass if allOff sent some other message, since its two sides would
    // both be false. This one demands that nothing is sent at all.
    EXPECT_EQ(spy.messages.empty(), !c.sendsFullReparse);
    // The same record again sends nothing.
    spy.messages.clear();
    // A restart has to remember the values it has seen; otherwise one change would cause a full
    // export at each later restart.
    handler->restartRender(request);
    EXPECT_TRUE(spy.messages.empty());
    EXPECT_TRUE(handler->finishRender());
}

// geometryOnly shows that the message does not depend on camera blur being on.
INSTANTIATE_TEST_SUITE_P(Cases, MotionBlurChangeTest,
                         ::testing::Values(MotionBlurCase{"bothOn", true, true, true},
                                           MotionBlurCase{"geometryOnly", false, true, true},
                                           MotionBlurCase{"allOff", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSequenceTest, MeasuringTheFrameRateMarksEveryPassDirty) {
    MessageSpy spy(mHost.renderer.block());
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_MEASURE_FPS, Property(true));
    std::unique_ptr<RenderHandler> handler = beginInteractive();
    RenderHandler::RestartRequest request;
    handler->restartRender(request);
    // One from the start in beginInteractive() and one from the restart. Counting leaves other
    // messages in the list out of account.
    EXPECT_EQ(std::count(spy.messages.begin(), spy.messages.end(), VantorRefMsg::MAPS_CHANGED), 2);
    // A dirty scene also keeps a restart from reusing the core's cache, as cameraAndScene shows
    // above.
    EXPECT_TRUE(handler->getReferenceManager()->sceneDirty);
    EXPECT_TRUE(handler->finishRender());
}

struct RenderSelectedCase {
    const char* name;
    // Source of the nodes: 0 is off, 1 the selection, 2 the object id, 3 the list in the settings.
    i32 mode;
    /// Which of the two scene nodes are selected, found by object id and in the settings' list.
    std::vector<int> selected;
    std::vector<int> byObjectId;
    std::vector<int> listed;
    bool includeMode;
    bool enabled;
    // True when the filter's nodes are the ones to render, false when they are the ones to leave
    // out. Not looked at when no filter is expected.
    bool include;
    // Size of the filter's list and not the number of nodes rendered: listExcluded has 1, the node
    // left out.
    size_t nodeCount;
};

class RenderSelectedTest : public StartSequenceTest, public ::testing::WithParamInterface<RenderSelectedCase> {};

TEST_P(RenderSelectedTest, TheModeChoosesTheNodesTheCoreRenders) {
    const RenderSelectedCase& c = GetParam();
    INode* const nodes[] = {addNode(new TestObject()), addNode(new TestObject())};
    for (const int i : c.selected) {
        // The 0 keeps what is already selected, so {0, 1} ends with both nodes selected and not
        // just the last.
        GetCOREInterface()->SelectNode(nodes[i], 0);
    }
    for (const int i : c.byObjectId) {
        mHost.objectIdNodes.push_back(nodes[i]);
    }
    for (const int i : c.listed) {
        mHost.renderer.block()->Append(TestParam::RENDER_SELECTED_LIST, 1, &nodes[i]);
    }
    mHost.settings->setProperty(SettingId::RENDER_SELECTED_MODE, Property(c.mode));
    mHost.settings->setProperty(RenderHandlingId::RENDER_SELECTED_INCLUDE_MODE, Property(c.includeMode));
    planPasses(1, 0);
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());

    const Optional<ExcludedNodes> filter = mHost.core->getScene()->renderSelectedFilter();
    // Fatal, because the checks below depend on whether there is a filter.
    ASSERT_EQ(bool(filter), c.enabled);
    const std::vector<LogMessage> warnings = messagesWithId(MessageId::RENDER_SELECTED_EMPTY);
    if (filter) {
        EXPECT_EQ(filter->include, c.include);
        EXPECT_EQ(size_t(filter->nodes.size()), c.nodeCount);
    }
    // A warning is due only for a filter that is on and has no nodes. Just emptySelection and
    // noNodeWithTheObjectId go on past this block.
    if (!c.enabled || c.nodeCount > 0) {
        EXPECT_TRUE(warnings.empty());
        return;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, String(u"Using 'Render selected' with empty selection.\nNothing will be rendered."));
    EXPECT_EQ(warnings[0].flag, 1);
    ASSERT_EQ(warnings[0].actions.size(), 1);
    EXPECT_EQ(warnings[0].actions[0].caption, String(u"Disable 'Render selected'"));
    // The button outlives the render: it acts on whichever renderer is active when it is pressed, and does
    // nothing without one of this system.
    LogAction disable = warnings[0].actions[0];
    // The result tells whether a renderer was changed: false here, true below once a renderer is
    // assigned.
    EXPECT_FALSE(disable.callback());
    auto* const active = new VantorMax();
    GetCOREInterface()->AssignRenderer(RS_Production, active);
    // Set to the mode of the case first, 1 or 2 here, so that the 0 read below can only come from
    // the callback.
    active->getSettings().setProperty(SettingId::RENDER_SELECTED_MODE, Property(c.mode));
    EXPECT_TRUE(disable.callback());
    EXPECT_EQ(active->getSettings().getProperty(SettingId::RENDER_SELECTED_MODE), Property(0));
    // Takes the renderer out again, so that later tests do not find it active.
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
}

// In off and noNodeWithTheObjectId a node is selected on purpose: neither mode may fall back on
// the selection.
INSTANTIATE_TEST_SUITE_P(Cases, RenderSelectedTest,
                         ::testing::Values(RenderSelectedCase{"off", 0, {0}, {}, {}, true, false, false, 0},
                                           RenderSelectedCase{"selection", 1, {0, 1}, {}, {}, true, true, true, 2},
                                           RenderSelectedCase{"emptySelection", 1, {}, {}, {}, true, true, true, 0},
                                           RenderSelectedCase{"objectId", 2, {}, {1}, {}, true, true, true, 1},
                                           RenderSelectedCase{
                                               "noNodeWithTheObjectId", 2, {0}, {}, {}, true, true, true, 0},
                                           RenderSelectedCase{"listIncluded", 3, {}, {}, {0, 1}, true, true, true, 2},
                                           RenderSelectedCase{"listExcluded", 3, {}, {}, {1}, false, true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSequenceTest, AResumeFileThatCannotBeReadStopsTheRender) {
    mHost.settings->setProperty(SettingId::IS_RESUMED, Property(true));
    mHost.settings->setProperty(RenderHandlingId::RESUME_FILENAME, Property(String(u"/nonexistent/last.vxr")));
    // Without the stop the render would wait for days of passes.
    planPasses(1, 100000000);
    RenderHandler handler(mParams, nullptr, mHost);
    // The return value is true even though the resume failed; the failure shows in the logged
    // error and in the end state.
    EXPECT_TRUE(handler.runOfflineRender());
    const std::vector<LogMessage> errors = messagesWithId(MessageId::RESUME_FAILED);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].isError, 1);
    // Only the beginning is compared, because the detail after it depends on what went wrong with
    // the file.
    EXPECT_TRUE(errors[0].text.startsWith(u"Cannot read EXR. Error: "));
    EXPECT_EQ(mHost.core->getEndState(), RenderEndState::ABORTED);
    // An aborted render still reaches this step, with 0 where a render that goes through logs 1.
    EXPECT_TRUE(mHost.log.contains("elements.save 0"));
}

TEST_F(StartSequenceTest, MissingAssetsAreReportedWithTheAssetTrackingButton) {
    // Added with brick before alpha, while the expected text has alpha first, so a report in scene
    // order would fail.
    addNode(new TestObject(GEOMOBJECT_CLASS_ID, MSTR(L"textures/brick.png")));
    addNode(new TestObject(GEOMOBJECT_CLASS_ID, MSTR(L"textures/alpha.png")));
    planPasses(1, 0);
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());
    const std::vector<LogMessage> errors = messagesWithId(MessageId::MISSING_ASSETS);
    // Both files share one message; there is not one for each.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text,
              String(u"Required asset file(s) could not be located:\ntextures/alpha.png\ntextures/brick.png\n"));
    EXPECT_EQ(errors[0].isError, 1);
    ASSERT_EQ(errors[0].actions.size(), 1);
    EXPECT_EQ(errors[0].actions[0].caption, String(u"Open Asset Tracking"));
    // The render itself goes on.
    EXPECT_TRUE(mHost.log.contains("elements.save 1"));

    // The button opens the asset tracking window: its function 0 with the argument 1.
    const AssetTrackingSpy tracking;
    // The spy was registered after the render had ended, so the callback has to look the interface
    // up when it is pressed and not when the message is made.
    errors[0].actions[0].callback();
    ASSERT_EQ(tracking.calls.size(), 1u);
    EXPECT_EQ(tracking.calls[0].function, 0);
    // Also proves the argument's type, as the spy would have recorded -1 for anything but an int.
    EXPECT_EQ(tracking.calls[0].intArguments, std::vector<int>{1});
}

TEST_F(StartSequenceTest, ACameraNodeListRestrictsTheExportEvenWhenRenderingTheSelection) {
    INode* const node = addNode(new TestObject());
    RenderSelectedFilter cameraNodes;
    cameraNodes.insert(node);
    mHost.cameraNodes = cameraNodes;
    GetCOREInterface()->SetRendType(RENDTYPE_SELECT);
    planPasses(1, 0);
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());
    // The render type is held by the program-wide core interface, so it is put back for later
    // tests.
    GetCOREInterface()->SetRendType(RENDTYPE_NORMAL);
    // The interactive tests, without a node list, see "0 off" in this place.
    EXPECT_TRUE(mHost.log.contains("parser.parseFull 1 on"));
}

} // namespace Tulmar::Vantor::HandlingTest

namespace Tulmar::Vantor::HandlingTest {

/// Renders through the real scene parser, whose geometry conversion records the nodes it gets.
class RealParserStartTest : public StartSequenceTest {
protected:
    // Replaces only the parser's MESH conversion, so the choice and grouping of nodes before it
    // stay real. The function captures this and must not run after the fixture is gone.
    RealParserStartTest() {
        mHost.realParser = [this](SceneParser& parser) {
            parser.conversions()[GeometryKind::MESH] = [this](SceneParser& p, const Stack<i32>& entries, ::Object*,
                                                              const Stack<DisplacementData>&) {
                // Keeps the list whole if the parser converts on more than one thread.
                std::lock_guard<std::mutex> guard(mMutex);
                // The entries are indices into the parser's own list, through which the node and
                // its name are found.
                for (const i32 n : entries) {
                    mConverted.push_back(String(p.entries()[n].node->GetName()).asUtf8());
                }
                // No instances come back, so these nodes add no geometry; the tests look only at
                // what was dispatched.
                return Stack<SharedPtr<IInstance>>();
            };
        };
    }
    std::vector<std::string> converted() {
        std::lock_guard<std::mutex> guard(mMutex);
        std::vector<std::string> names = mConverted;
        // Sorting makes the result independent of the order of conversion. Duplicates stay in, so
        // a box dispatched twice would show up as an additional name.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::mutex mMutex;
    std::vector<std::string> mConverted;
};

TEST_F(RealParserStartTest, EveryBoxReachesTheDispatcherOnceAndAnEmptySceneConvertsNothing) {
    planPasses(1, 0);
    {
        // The inner block destroys this handler before nodes are added and the second render
        // begins.
        RenderHandler handler(mParams, nullptr, mHost);
        EXPECT_TRUE(handler.runOfflineRender());
    }
    EXPECT_TRUE(converted().empty());
    EXPECT_TRUE(mHost.core->getScene()->geometryGroups().empty());

    addNode(CreateNewTriObject())->SetName(L"Box001");
    addNode(CreateNewTriObject())->SetName(L"Box002");
    planPasses(1, 0);
    RenderHandler handler(mParams, nullptr, mHost);
    EXPECT_TRUE(handler.runOfflineRender());
    EXPECT_EQ(converted(), (std::vector<std::string>{"Box001", "Box002"}));
}

} // namespace Tulmar::Vantor::HandlingTest
