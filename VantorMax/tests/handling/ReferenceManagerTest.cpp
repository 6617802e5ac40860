/*
 * Drives a ReferenceManager through a small scene by sending reference messages and system
 * broadcasts, then reads its public sets and flags and the fake host's call log to see what a
 * change led to. The fixture builds the nodes, startTracking hands them to a new tracker and
 * begins a pass, and a test then edits, sends or moves the clock. Minimum times, pass counts and
 * the view camera are set before startTracking, so the tracker begins with them. Restart requests
 * are looked for in the log, which is emptied once tracking has begun. The view comparisons at the
 * end need neither scene nor tracker.
 */
#include "HandlingFixture.h"

#include "platform/maxsdk/tests/nodes/NodesTestSupport.h"

#include "VantorMax/core/RenderHandlingIds.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tulmar::Vantor::HandlingTest {

namespace {

constexpr RefMessage CHANGE = 0x50;
constexpr RefMessage NODE_WSCACHE = 0x234;
// The table below expects a CHANGE with this part to put a node into movedNodes, while GEOMETRY
// puts it into changedNodes.
constexpr PartID TRANSFORM = 0x1000;
constexpr PartID GEOMETRY = 0x1;

/// A scene of two geometry nodes and a camera, tracked by an interactive change record after its first pass.
class ChangeTrackingTest : public HandlingFixture {
public:
    // The nodes must exist before startTracking, because the tracker finds its targets by walking
    // down from the scene root.
    ChangeTrackingTest() {
        prepareParams(true);
        nodeA = addNode(new TestObject());
        nodeB = addNode(new TestObject());
        camera = addNode(new TestObject(CAMERA_CLASS_ID));
    }

    // Runs before the base fixture's members are destroyed, so the tracker ends while the host,
    // core and settings it was given by pointer still exist. The null check covers a test that
    // stops before creating one.
    ~ChangeTrackingTest() override {
        if (references != nullptr) {
            references->endRender();
        }
    }

    // Takes the tracker through the order of an interactive render: construct, enumerate from the
    // scene root, close the enumeration, begin the pass. `started` is filled by trackTarget and
    // handed on to endEnumeration. A new tracker has its dirty flags raised; they are down again
    // when this returns, so a flag seen later comes from the test's own edit.
    void startTracking() {
        ReferenceManager::Arguments arguments;
        arguments.sceneRoot = mParams.sceneRoot;
        arguments.settingsBlock = mHost.renderer.block();
        arguments.settings = mHost.settings.get();
        arguments.core = mHost.core.get();
        arguments.frameBufferWindow = &mHost.window;
        arguments.renderer = &mHost.renderer;
        arguments.host = &mHost;
        references = new ReferenceManager(arguments);
        bool started = false;
        references->trackTarget(mParams.sceneRoot, started);
        references->endEnumeration(started);
        references->beginPass();
        // Drops what the start itself logged, so a later search of the log finds only calls caused
        // by the test.
        mHost.log.clear();
    }

    // Sends the message the way an edit in 3ds Max does, through the node's dependents. The call
    // is synchronous, so the tracker has dealt with the message by the time it returns.
    static void send(INode* node, const PartID part, const RefMessage message) {
        node->NotifyDependents(FOREVER, part, message);
    }

    // Asks the host's log, not the tracker; the tracker's own flag of the same name is checked
    // separately where it matters.
    bool restartRequested() const { return mHost.log.contains("host.requestInteractiveRestart"); }

    INode* nodeA = nullptr;
    INode* nodeB = nullptr;
    INode* camera = nullptr;
    ReferenceManager* references = nullptr;
};

struct TrackingCase {
    const char* name;
    /// The view looks through the scene's camera.
    bool viewThroughCamera;
    // Runs once tracking is on. It receives the fixture itself, which is why that class keeps its
    // nodes and send() public.
    std::function<void(ChangeTrackingTest&)> edit;
    // Indices as nodeAt() reads them: 0 is nodeA, 1 is nodeB, 2 is the camera. An empty list means
    // the set must be empty, not that it goes unchecked.
    std::vector<int> changed;
    std::vector<int> moved;
    std::vector<int> material;
    bool sceneDirty;
    bool viewChanged;
    // Checked without pumping the main thread, so an expected request must already have been made
    // while the edit ran.
    bool restart;
};

class ChangeTrackingTableTest : public ChangeTrackingTest, public ::testing::WithParamInterface<TrackingCase> {
public:
    // Node pointers do not exist yet when the table of cases is built, hence indices that are
    // resolved only inside the running test.
    INode* nodeAt(const int i) const { return i == 0 ? nodeA : i == 1 ? nodeB : camera; }
    std::set<INode*> nodesAt(const std::vector<int>& indices) const {
        std::set<INode*> result;
        for (const int i : indices) {
            result.insert(nodeAt(i));
        }
        return result;
    }
};

TEST_P(ChangeTrackingTableTest, MessagesBecomeChangeSets) {
    const TrackingCase& c = GetParam();
    // The camera is in the view before the tracker exists, so switching to it cannot itself count
    // as a change of view.
    if (c.viewThroughCamera) {
        GetCOREInterface()->GetActiveViewExp().SetViewCamera(camera);
    }
    startTracking();
    c.edit(*this);
    EXPECT_EQ(references->changedNodes, nodesAt(c.changed));
    EXPECT_EQ(references->movedNodes, nodesAt(c.moved));
    EXPECT_EQ(references->materialNodes, nodesAt(c.material));
    EXPECT_EQ(references->sceneDirty, c.sceneDirty);
    EXPECT_EQ(references->viewChanged, c.viewChanged);
    EXPECT_EQ(restartRequested(), c.restart);
    // The active view belongs to the global interface and outlives the test. The checks above are
    // EXPECTs, so a failing one still gets here and the next case does not start with a camera
    // that is gone.
    GetCOREInterface()->GetActiveViewExp().SetViewCamera(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeTrackingTableTest,
    ::testing::Values(TrackingCase{"transformDrag",
                                   false,
                                   [](ChangeTrackingTest& t) {
                                       // Three moves of one node must leave a single entry in
                                       // movedNodes and none in changedNodes.
                                       for (int step = 0; step < 3; ++step) {
                                           t.send(t.nodeA, TRANSFORM, CHANGE);
                                           // What 3ds Max sends after each move changes nothing the render sees.
                                           t.send(t.nodeA, 0, NODE_WSCACHE);
                                       }
                                       // PART_ALL contains the GEOMETRY bit too, yet after the
                                       // drag it must not turn the move into a content change:
                                       // nodeA stays out of changedNodes.
                                       t.send(t.nodeA, PART_ALL, CHANGE);
                                   },
                                   {},
                                   {0},
                                   {},
                                   true,
                                   false,
                                   true},
                      TrackingCase{"geometryEdit",
                                   false,
                                   [](ChangeTrackingTest& t) { t.send(t.nodeB, GEOMETRY, CHANGE); },
                                   {1},
                                   {},
                                   {},
                                   true,
                                   false,
                                   true},
                      TrackingCase{"selectionBitsOnly",
                                   false,
                                   [](ChangeTrackingTest& t) { t.send(t.nodeA, 0x20 | 0x40, CHANGE); },
                                   {},
                                   {},
                                   {},
                                   false,
                                   false,
                                   false},
                      // A material assignment also goes through the node's content steps.
                      TrackingCase{"materialAssignment",
                                   false,
                                   [](ChangeTrackingTest& t) { t.send(t.nodeA, 0, CHANGE); },
                                   {0},
                                   {},
                                   {0},
                                   true,
                                   false,
                                   true},
                      TrackingCase{"otherCameraIsIgnored",
                                   false,
                                   [](ChangeTrackingTest& t) {
                                       // The view does not look through this camera, so neither an
                                       // ordinary change nor the camera's own message may mark
                                       // anything or ask for a restart.
                                       t.send(t.camera, GEOMETRY, CHANGE);
                                       t.send(t.camera, GEOMETRY, VantorRefMsg::CAMERA_CHANGED);
                                   },
                                   {},
                                   {},
                                   {},
                                   false,
                                   false,
                                   false},
                      TrackingCase{
                          "viewCameraChange",
                          true,
                          [](ChangeTrackingTest& t) { t.send(t.camera, GEOMETRY, VantorRefMsg::CAMERA_CHANGED); },
                          {2},
                          {},
                          {},
                          false,
                          true,
                          true},
                      TrackingCase{"sceneSaveSuppresses",
                                   false,
                                   [](ChangeTrackingTest& t) {
                                       BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
                                       // Falls between the two broadcasts and is dropped, not
                                       // postponed: the sets are still empty after the second one.
                                       t.send(t.nodeA, GEOMETRY, CHANGE);
                                       BroadcastNotification(14);
                                   },
                                   {},
                                   {},
                                   {},
                                   false,
                                   false,
                                   false},
                      TrackingCase{"afterTheSave",
                                   false,
                                   [](ChangeTrackingTest& t) {
                                       BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
                                       BroadcastNotification(14);
                                       // The same message as in the case before, but sent after
                                       // both broadcasts, counts in full. This guards against a
                                       // suppression that never ends.
                                       t.send(t.nodeA, GEOMETRY, CHANGE);
                                   },
                                   {0},
                                   {},
                                   {},
                                   true,
                                   false,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

/// A modifier of the class whose addition after a move changes the node's world state.
class WorldStateModifier final : public Modifier {
public:
    Class_ID ClassID() override { return Class_ID(0x25215824, 0); }
    ChannelMask ChannelsUsed() override { return ALL_CHANNELS; }
    ChannelMask ChannelsChanged() override { return ALL_CHANNELS; }
    // Leaves the object as it is. The test relies on the modifier being in the stack, not on any
    // effect it has.
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

// The counterpart of "transformDrag", where the same world state message after a move adds nothing
// because the modifiers stayed the same. Here one was added in between, so the node counts as both
// moved and changed.
TEST_F(ChangeTrackingTest, AWorldStateMessageAfterAMoveCountsWhenTheModifiersChanged) {
    IDerivedObject* const derived = CreateDerivedObject(new TestObject());
    INode* const node = addNode(derived);
    startTracking();
    send(node, TRANSFORM, CHANGE);
    derived->AddModifier(new WorldStateModifier());
    // Adding the modifier must not mark the node by itself; otherwise the last check would pass
    // without the world state message having done anything.
    ASSERT_TRUE(references->changedNodes.empty());
    send(node, 0, NODE_WSCACHE);
    EXPECT_EQ(references->movedNodes, std::set<INode*>{node});
    EXPECT_EQ(references->changedNodes, std::set<INode*>{node});
}

// Builds the tracker by hand because startTracking would go on to enumerate and begin a pass,
// after which the flags are down. With all four raised, the first export takes in everything.
TEST_F(ChangeTrackingTest, RightAfterConstructionEverythingIsExported) {
    ReferenceManager::Arguments arguments;
    arguments.sceneRoot = mParams.sceneRoot;
    arguments.settingsBlock = mHost.renderer.block();
    arguments.settings = mHost.settings.get();
    arguments.core = mHost.core.get();
    arguments.host = &mHost;
    references = new ReferenceManager(arguments);
    EXPECT_TRUE(references->fullReparse && references->sceneDirty && references->viewChanged &&
                references->mapsChanged);
}

TEST_F(ChangeTrackingTest, AHierarchyOneHundredThousandNodesDeepIsTrackedWholeWithoutRecursion) {
    // Tracked by nesting a call per level, or asking the whole table whether each node is in it, this chain would
    // overflow the stack or take minutes.
    INode* bottom = nullptr;
    // The chain is added before tracking starts, so the one walk from the scene root has to reach
    // all of it; `bottom` receives the deepest node.
    INode* const top = NodesTest::nodeChain(100000, bottom);
    startTracking();
    const std::vector<ReferenceTarget*>& tracked = references->references();
    // A count of exactly one shows both that the walk got this far and that no target was entered
    // twice.
    EXPECT_EQ(std::count(tracked.begin(), tracked.end(), bottom), 1);
    EXPECT_EQ(std::count(tracked.begin(), tracked.end(), top), 1);
    EXPECT_EQ(std::count(tracked.begin(), tracked.end(), nodeA), 1);
    // A lower bound only, since the list also holds targets outside the chain, nodeA among them.
    EXPECT_GE(tracked.size(), 100000u);
}

// The broadcast comes before the old scene is replaced, so the render has to end within it, while
// the nodes it refers to still exist.
TEST_F(ChangeTrackingTest, OpeningAFileEndsTheRenderAndMarksTheSceneClosing) {
    startTracking();
    BroadcastNotification(NOTIFY_FILE_PRE_OPEN);
    EXPECT_TRUE(references->sceneClosing);
    EXPECT_TRUE(mHost.log.contains("host.endInteractiveRender"));
}

TEST_F(ChangeTrackingTest, ADeletedNodeLeavesTheOtherSets) {
    startTracking();
    send(nodeA, GEOMETRY, CHANGE);
    EXPECT_TRUE(references->changedNodes.contains(nodeA));
    INode* const deleted = nodeA;
    // Taken before the deletion, since the node cannot be asked for its handle afterwards.
    const AnimHandle handle = Animatable::GetHandleByAnim(deleted);
    GetCOREInterface()->DeleteNode(deleted);
    // The old pointer serves only as a key to look up here and is not dereferenced. Deletions are
    // recorded by handle, which stays usable as an identity after the node is gone.
    EXPECT_FALSE(references->changedNodes.contains(deleted));
    EXPECT_EQ(references->deletedNodeHandles, std::set<AnimHandle>{handle});
}

// These messages come from the renderer's settings block instead of a scene node, so the tracker
// must be listening to the block as well.
TEST_F(ChangeTrackingTest, TheOwnMessagesSetTheirFlags) {
    startTracking();
    mHost.renderer.block()->NotifyDependents(FOREVER, PART_ALL, VantorRefMsg::FULL_REPARSE);
    EXPECT_TRUE(references->fullReparse);
    // A full reparse must leave this flag alone, which also makes sure that the check after the
    // next message proves something.
    EXPECT_FALSE(references->mapsChanged);
    mHost.renderer.block()->NotifyDependents(FOREVER, PART_ALL, VantorRefMsg::MAPS_CHANGED);
    EXPECT_TRUE(references->mapsChanged && references->sceneDirty);
}

struct ThresholdCase {
    const char* name;
    /// Render time (ms) and passes of the pass so far: one of them falls short of 200 ms and 3 passes.
    f64 shortTime;
    u64 shortPasses;
    /// The same once the pass has rendered long enough.
    f64 enoughTime;
    u64 enoughPasses;
};

class RestartThresholdTest : public ChangeTrackingTest, public ::testing::WithParamInterface<ThresholdCase> {};

// A change arrives while one threshold is unmet, so no restart may follow. Then only the
// statistics are raised, without a new message: the tracker has to come back to the pending change
// on its own through its poll.
TEST_P(RestartThresholdTest, TheRestartWaitsForTheThresholdsAndComesWithinOnePoll) {
    const ThresholdCase& c = GetParam();
    ManualClock clock;
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_MIN_RENDER_TIME, Property(200));
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_MIN_RENDER_PASSES, Property(3));
    startTracking();
    EXPECT_EQ(references->minRenderTime, 200);
    EXPECT_EQ(references->minRenderPasses, 3);
    IStatistics& statistics = *mHost.core->getStatistics();

    statistics.setPhaseTime(i32(RenderPhase::RENDERING), c.shortTime);
    statistics.setCounter(StatisticsCounter::PASSES, c.shortPasses);
    send(nodeA, GEOMETRY, CHANGE);
    // Ten turns of the 5 ms poll pass, so the tracker had ample chance to ask too early.
    advanceAndPump(clock, 50);
    // One threshold unmet: nothing yet, and nothing remembered.
    EXPECT_FALSE(restartRequested());
    // This is the tracker's own flag; had it been set here, the later request would be held back
    // as already made.
    EXPECT_FALSE(references->restartRequested);

    statistics.setPhaseTime(i32(RenderPhase::RENDERING), c.enoughTime);
    statistics.setCounter(StatisticsCounter::PASSES, c.enoughPasses);
    // One poll interval is enough once both thresholds are met.
    advanceAndPump(clock, 5);
    EXPECT_TRUE(restartRequested());
    EXPECT_TRUE(references->restartRequested);
    // One request until the next pass begins.
    advanceAndPump(clock, 20);
    const std::vector<std::string> calls = mHost.log.calls();
    // Four more poll turns have gone by with the change still recorded, and the count must not
    // grow.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "host.requestInteractiveRestart"), 1);
}

// Both limits must be met. "tooFewPasses" has 250 ms, above 200, but 2 of 3 passes;
// "tooShortATime" has 5 passes but only 150 ms. The second pair of values lands exactly on the
// limit, with 3 passes or 200 ms, so reaching a threshold suffices.
INSTANTIATE_TEST_SUITE_P(Cases, RestartThresholdTest,
                         ::testing::Values(ThresholdCase{"tooFewPasses", 250.0, 2, 250.0, 3},
                                           ThresholdCase{"tooShortATime", 150.0, 5, 200.0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// An exception from the host must not escape on either path to a request, the poll or the message
// handler, as both are entered from code that does not expect one.
TEST_F(ChangeTrackingTest, AThrowingRestartRequestStaysInTheTracker) {
    ManualClock clock;
    mHost.throwOnRestartRequest = true;
    // With a minimum of one pass, the first change finds none rendered and waits for the poll. The
    // counter then stays at 1, so the second change meets the limit at once.
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_MIN_RENDER_PASSES, Property(1));
    startTracking();
    IStatistics& statistics = *mHost.core->getStatistics();
    // The first request comes from the 5 ms poll, once the pass rendered, the second straight from the change.
    EXPECT_NO_THROW({
        send(nodeA, GEOMETRY, CHANGE);
        statistics.setCounter(StatisticsCounter::PASSES, 1);
        advanceAndPump(clock, 10);
        references->beginPass();
        send(nodeB, GEOMETRY, CHANGE);
        advanceAndPump(clock, 10);
    });
    const std::vector<std::string> calls = mHost.log.calls();
    // The host logs each call before it throws, so both attempts are counted. The second shows
    // that a failed request does not block the one of the next pass.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "host.requestInteractiveRestart"), 2);
}

// With dissolving on, the configured 5 ms come out as 16 and the 9 passes as 0, so the pass count
// can no longer hold a restart back.
TEST_F(ChangeTrackingTest, DissolvingWithThePreviousPassWaitsForTimeOnly) {
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_MIN_RENDER_TIME, Property(5));
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_MIN_RENDER_PASSES, Property(9));
    mHost.settings->setProperty(RenderHandlingId::INTERACTIVE_DISSOLVE_WITH_PREVIOUS, Property(true));
    startTracking();
    EXPECT_EQ(references->minRenderTime, 16);
    EXPECT_EQ(references->minRenderPasses, 0);
}

struct ViewCase {
    const char* name;
    std::function<void(ViewRecord&)> change;
    bool same;
};

class ViewComparisonTest : public ::testing::TestWithParam<ViewCase> {};

// Compares in both directions, because a tolerance scaled by just one of the two values could
// accept a pair one way and reject it the other.
TEST_P(ViewComparisonTest, UsesARelativeToleranceOfOneTenThousandth) {
    ViewRecord a;
    a.viewTm.SetRow(0, Point3(1000.f, 0.5f, 0.f));
    a.viewTm.SetRow(1, Point3(0.f, 1.f, 0.f));
    a.viewTm.SetRow(3, Point3(1.f, 2.f, 3.f));
    a.distance = 250.f;
    a.fov = 0.8f;
    a.zoom = 1.f;
    ViewRecord b = a;
    GetParam().change(b);
    EXPECT_EQ(a.sameView(b), GetParam().same);
    EXPECT_EQ(b.sameView(a), GetParam().same);
}

// The allowed difference is a ten-thousandth of the value: 0.1 at 1000, so 1000.05 passes and
// 1000.2 fails; 0.025 at 250, so 250.02 passes and 250.1 fails; 0.00008 at 0.8, so 0.8002 fails.
// Next to zero a relative tolerance shrinks to nothing, so a small absolute floor lets 5e-11 equal
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewComparisonTest,
    ::testing::Values(ViewCase{"identical", [](ViewRecord&) {}, true},
                      ViewCase{"transformWithinTolerance",
                               [](ViewRecord& v) { v.viewTm.SetRow(0, Point3(1000.05f, 0.5f, 0.f)); }, true},
                      ViewCase{"transformBeyondTolerance",
                               [](ViewRecord& v) { v.viewTm.SetRow(0, Point3(1000.2f, 0.5f, 0.f)); }, false},
                      ViewCase{"tinyValuesAgainstTheFloor",
                               [](ViewRecord& v) { v.viewTm.SetRow(1, Point3(5e-11f, 1.f, 0.f)); }, true},
                      ViewCase{"panningMovesTheTranslation",
                               [](ViewRecord& v) { v.viewTm.SetRow(3, Point3(1.f, 2.f, 3.01f)); }, false},
                      ViewCase{"distanceWithinTolerance", [](ViewRecord& v) { v.distance = 250.02f; }, true},
                      ViewCase{"distanceBeyondTolerance", [](ViewRecord& v) { v.distance = 250.1f; }, false},
                      ViewCase{"fovBeyondTolerance", [](ViewRecord& v) { v.fov = 0.8002f; }, false},
                      ViewCase{"projection", [](ViewRecord& v) { v.perspective = true; }, false},
                      ViewCase{"regionFlag",
                               [](ViewRecord& v) {
                                   // Only one of the two records gets a region, and that alone
                                   // makes the views differ.
                                   v.region = std::array<f32, 4>{0, 0, 1, 1};
                               },
                               false},
                      ViewCase{"emptyRectanglesAreEqual",
                               [](ViewRecord& v) {
                                   // Minimum at plus infinity and maximum at minus infinity
                                   // describe an empty rectangle. Infinity minus infinity is NaN,
                                   // so a test on the difference alone could not judge such
                                   // values.
                                   v.rects[0] = {HUGE_VALF, HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
                               },
                               true},
                      ViewCase{"rectangleValue", [](ViewRecord& v) { v.rects[1][0] = 3.f; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// NaN is unequal to itself, so a plain comparison would report a changed view each time, even
// against an exact copy.
TEST(ViewRecordTest, NaNRegionValuesCompareEqual) {
    ViewRecord a;
    a.region = std::array<f32, 4>{std::nanf(""), 0.f, 1.f, 1.f};
    ViewRecord b = a;
    EXPECT_TRUE(a.sameView(b));
}

} // namespace

} // namespace Tulmar::Vantor::HandlingTest
