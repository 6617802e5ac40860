// The scatter computation: the configuration the block and the scene give, and when recomputes run (at once,
// debounced, waiting for or cancelling a running one) on the scheduler's manual mode and a manual clock.

#include "ScatterFixture.h"

#include "strewcore/StrewCore.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ScatterTest {
namespace {

class ScatterConfigTest : public ScatterFixture {
protected:
    // Goes through gatherInputs, so the configuration also holds the surfaces, models and splines
    // of the scene. Tests that look at settings alone call fillConfig with a converter and need no
    // nodes.
    Config gathered(const TimeValue t = 0) {
        Config config;
        scatter->gatherInputs(config, t);
        return config;
    }
};

TEST_F(ScatterConfigTest, SurfaceDensityIsTheCountPerSquare) {
    addPlane();
    addModel();
    set(SP_INSTANCES_USE_DENSITY, 1);
    set(SP_SURFACE_COUNT, 1000);
    set(SP_DENSITY_SQUARE_SIZE, 10.f);
    const Config config = gathered();
    EXPECT_EQ(config.scatterType, ScatterType::SURFACES);
    EXPECT_TRUE(config.surfaceRandom.useDensity);
    // 1000 instances on a square of side 10 give 1000 / (10 * 10) = 10 per unit of area.
    EXPECT_FLOAT_EQ(config.surfaceRandom.density, 10.f);
    ASSERT_EQ(config.surfaces.size(), 1);
    EXPECT_EQ(config.surfaces[0].triangles.size(), 2);
    // With no map assigned, the density is full white and the surface map zero.
    EXPECT_EQ(config.surfaces[0].density.color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(config.surfaces[0].surfaceMap.color, Rgb(0.f, 0.f, 0.f, 0.f));
    // -1 is the smallest cosine there is, so no slope is excluded.
    EXPECT_FLOAT_EQ(config.slopeMinCos, -1.f);
    set(SP_SCATTER_TYPE, SCATTER_IN_VOLUME);
    set(SP_VOLUME_COUNT, 2000);
    set(SP_VOLUME_CUBE_SIZE, 10.f);
    // For volumes the count is per cube, so the side enters to the third power: 2000 / (10 * 10 *
    // 10) = 2.
    EXPECT_FLOAT_EQ(gathered().volume.density, 2.f);
}

TEST_F(ScatterConfigTest, PatternsLockVToUAndPlanarMappingTakesChannelZero) {
    set(SP_SURFACE_TYPE, SURFACE_UV_PATTERN);
    set(SP_UV_SCALE_U, 0.25f);
    set(SP_UV_SCALE_V, 0.5f);
    set(SP_UV_JITTER_X, 0.1f);
    set(SP_UV_OFFSET_U, 0.3f);
    set(SP_UV_CHANNEL, 3);
    Config config;
    const auto converter = makeDefaultConverter(0);
    scatter->fillConfig(config, 0, *converter);
    EXPECT_EQ(config.surfaceMode, SurfaceMode::PATTERN);
    // While the lock is on, V takes the value of U: 0.25 although 0.5 is stored for V. Jitter and
    // offset follow the same rule.
    EXPECT_FLOAT_EQ(config.surfacePattern.spacingV, 0.25f) << "Lock V is on by default";
    EXPECT_FLOAT_EQ(config.surfacePattern.jitterV, 0.1f);
    EXPECT_FLOAT_EQ(config.surfacePattern.offsetV, 0.3f);
    EXPECT_EQ(config.surfacePattern.uvChannel, 3);
    set(SP_UV_LOCK, 0);
    set(SP_UV_PLANAR_MAP, 1);
    // The second result goes into a new configuration, so nothing of the locked one can remain in
    // it.
    Config unlocked;
    scatter->fillConfig(unlocked, 0, *converter);
    EXPECT_FLOAT_EQ(unlocked.surfacePattern.spacingV, 0.5f);
    // The stored channel is still 3; planar mapping overrides it in the configuration, not in the
    // block.
    EXPECT_EQ(unlocked.surfacePattern.uvChannel, 0);
}

TEST_F(ScatterConfigTest, TransformRangesAndLegacySwitches) {
    pb()->SetValue(SP_TRANSLATE_MIN, 0, Point3(1.f, 2.f, 3.f));
    pb()->SetValue(SP_TRANSLATE_MAX, 0, Point3(2.f, 4.f, 6.f));
    set(SP_SCALE_MAP_MODE, 7);
    set(SP_LEGACY_SPLINE_POINTS, 1);
    set(SP_SCATTER_TYPE, SCATTER_ON_SPLINES);
    const auto converter = makeDefaultConverter(0);
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy);
        set(SP_LEGACY, int(legacy));
        Config config;
        scatter->fillConfig(config, 0, *converter);
        EXPECT_EQ(config.transforms.translation.min, Dir(1.f, 2.f, 3.f));
        // The configuration holds the minimum and the width of the range instead of the maximum:
        // (2, 4, 6) - (1, 2, 3) = (1, 2, 3). With these numbers the width happens to equal the
        // minimum.
        EXPECT_EQ(config.transforms.translation.range, Dir(1.f, 2.f, 3.f));
        EXPECT_EQ(config.transforms.scale.mapMode, 0) << "validated";
        // The switch for the spline points is on in both passes, so the result follows the master
        // switch.
        EXPECT_EQ(config.spline.legacyPoints, legacy);
        EXPECT_FLOAT_EQ(config.spline.followFactor, 1.f);
    }
}

TEST_F(ScatterConfigTest, AClosedSplineGetsNoZeroLengthClosingSegment) {
    addModel();
    auto* spline = new SplineShape;
    PolyLine& line = spline->shape.NewLine();
    // The last point repeats the first, and the line is then closed as well. Joining the four
    // points gives three segments; closing would add a fourth of length 0, from the last point to
    // the equal first one, and that one must be left out.
    for (const Point3& p : {Point3(0.f, 0.f, 0.f), Point3(4.f, 0.f, 0.f), Point3(4.f, 4.f, 0.f), Point3(0.f, 0.f, 0.f)}) {
        line.Append(PolyPt(p));
    }
    line.Close();
    appendListed(SP_DISTRIBUTION_OBJECTS, SP_DISTRIBUTION_DENSITY, addNode(spline, L"Spline"));
    set(SP_SCATTER_TYPE, SCATTER_ON_SPLINES);
    const Config config = gathered();
    ASSERT_EQ(config.splines.size(), 1);
    EXPECT_EQ(config.splines[0].segments.size(), 3);
    EXPECT_FALSE(config.splines[0].deformed.has_value());
}

TEST_F(ScatterConfigTest, DeformedDataOnlyWhenTheRestPoseDiffers) {
    addPlane();
    addModel();
    set(SP_TEMPORAL_CONSISTENCY, 1);
    pb()->SetValue(SP_REST_POSE_FRAME, 0, 160);
    // At time 160 the rest pose is the current pose, so no second set of data is kept.
    EXPECT_FALSE(gathered(160).surfaces[0].deformed.has_value());
    // At time 0 the rest pose lies at another time and the deformed triangles are added. The test
    // animates nothing, so the times decide and not a change of shape.
    const Config config = gathered(0);
    ASSERT_TRUE(config.surfaces[0].deformed.has_value());
    EXPECT_EQ(config.surfaces[0].deformed->triangles.size(), 2);
}

TEST_F(ScatterConfigTest, ModelsAndWeightsFollowTheirLists) {
    addPlane(10.f, 3.f);
    addModel(L"Box", 2.f);
    // A single entry has nothing to be weighed against: the stored weight 3 and the stored
    // frequency 2 both read as 1.
    EXPECT_FLOAT_EQ(gathered().surfaces[0].weight, 1.f) << "one entry and the switch off";
    EXPECT_FLOAT_EQ(gathered().models[0].frequency, 1.f) << "one frequency entry";
    addPlane(10.f, 0.5f);
    addModel(L"Sphere", 4.f);
    // With two entries in each list the stored values count: weights 3 and 0.5, frequencies 2 and
    // 4.
    const Config config = gathered();
    ASSERT_EQ(config.surfaces.size(), 2);
    EXPECT_FLOAT_EQ(config.surfaces[1].weight, 0.5f);
    ASSERT_EQ(config.models.size(), 2);
    EXPECT_FLOAT_EQ(config.models[0].frequency, 2.f);
    EXPECT_FLOAT_EQ(config.models[1].frequency, 4.f);
    EXPECT_EQ(config.models[0].boundingBoxMax, Pos(1.f));
    set(SP_ENABLE, 0);
    EXPECT_TRUE(gathered().models.empty()) << "disabled";
}

TEST_F(ScatterConfigTest, InconsistentListsStartNothing) {
    addPlane();
    addPlane();
    addModel();
    INode* third = addNode(makePlane(2.f), L"Third");
    // The third object enters without a density entry, which leaves the two parallel lists with
    // different lengths.
    pb()->Append(SP_DISTRIBUTION_OBJECTS, 1, &third);
    // Drops the requests that the edits above may have made, so the check below speaks for the two
    // schedule calls alone.
    scatter->cancelRecompute();
    EXPECT_FALSE(scatter->inputsConsistent());
    scatter->scheduleRecompute(0, 0);
    scatter->scheduleRecompute(1, 0);
    EXPECT_FALSE(scatter->isRecomputeRequested());
    EXPECT_EQ(scatter->getInstanceCount(), 0);
    // An unknown mode throws even while the lists are inconsistent, so that state does not hide a
    // wrong call.
    EXPECT_THROW(scatter->scheduleRecompute(2, 0), StopException);
}

/// Counts installs through the redraw each one ends with, and lets a test make installs and core runs slow.
class ScatterAsyncTest : public ScatterFixture, public RedrawViewsCallback {
protected:
    void SetUp() override {
        ScatterFixture::SetUp();
        addPlane();
        addModel();
        // The cancel comes before the callback is registered, so the work caused by adding the
        // nodes is not counted as an install.
        scatter->cancelRecompute();
        GetCOREInterface()->RegisterRedrawViewsCallback(this);
        // A core run takes its time on the manual clock, without any real waiting.
        StrewCore::setComputeHook([this] { clock.advanceMs(coreMs); });
    }
    void TearDown() override {
        // The hook and the callback both refer to this object, so they are removed before the base
        // class tears the scene down.
        StrewCore::setComputeHook({});
        GetCOREInterface()->UnRegisterRedrawViewsCallback(this);
        ScatterFixture::TearDown();
    }
    void proc(Interface*) override {
        // Records the time the installed result was computed for. The entry is -1 once a test has
        // deleted the object, so the deleted object is not touched.
        installs.push_back(scatter ? scatter->getComputedTime() : -1);
        // The redraw falls within the install, so moving the clock here makes the install appear
        // to take that long.
        clock.advanceMs(installMs);
    }
    /// A synchronous run that leaves the given timings as the last ones.
    void lastRunTook(const i64 core, const i64 install) {
        coreMs = core;
        installMs = install;
        // The run is synchronous, so its timings are stored on return. Its install is then cleared
        // from the list and the delays are set back to 0: later runs cost no clock time, but the
        // choice between starting, waiting and cancelling still rests on the timings of this one.
        scatter->recomputeNow(0);
        installs.clear();
        coreMs = 0;
        installMs = 0;
    }

    ManualClock clock;
    i64 coreMs = 0;
    i64 installMs = 0;
    std::vector<TimeValue> installs;
};

TEST_F(ScatterAsyncTest, AQuickLastRunRestartsAtOnce) {
    lastRunTook(0, 0);
    // Below a total of 250 ms the request starts at once; the next test passes that limit with an
    // install of 300 ms.
    EXPECT_LT(scatter->getLastTotalMs(), 250);
    scatter->scheduleRecompute(0, 160);
    EXPECT_TRUE(scatter->hasRunningTask()) << "started without waiting";
    settle();
    EXPECT_EQ(installs, std::vector<TimeValue>{160});
    EXPECT_FALSE(scatter->hasRunningTask());
    EXPECT_GT(scatter->getInstanceCount(), 0);
}

TEST_F(ScatterAsyncTest, FiveEditsWithinTheQuietTimeGiveOneRun) {
    lastRunTook(0, 300);
    ASSERT_GE(scatter->getLastTotalMs(), 250);
    // The edits come at 0, 100, 200, 300 and 400 ms and the loop ends at 500, each edit restarting
    // the quiet time. 649 ms more make 1149, which is 749 after the last edit, and the final
    // millisecond completes the 750.
    for (int edit = 0; edit < 5; ++edit) {
        scatter->scheduleRecompute(0, 160);
        clock.advanceMs(100);
        settle();
    }
    EXPECT_TRUE(installs.empty());
    clock.advanceMs(649);
    settle();
    EXPECT_TRUE(installs.empty()) << "750 ms after the last edit have not passed";
    clock.advanceMs(1);
    settle();
    EXPECT_EQ(installs, std::vector<TimeValue>{160});
}

TEST_F(ScatterAsyncTest, ARequestDuringAQuickRunWaitsAndTheNewestWaitingOneWins) {
    lastRunTook(100, 0);
    scatter->startAsyncRecompute(160);
    ASSERT_TRUE(scatter->hasRunningTask());
    // The last core run took 100 ms, so the running task is allowed to finish and this request
    // waits. There is one waiting place: the request for 480 replaces the one for 320.
    scatter->startAsyncRecompute(320);
    EXPECT_TRUE(scatter->hasPendingTask());
    scatter->startAsyncRecompute(480);
    settle();
    EXPECT_EQ(installs, (std::vector<TimeValue>{160, 480})) << "the replaced request never ran";
}

TEST_F(ScatterAsyncTest, ARequestDuringASlowRunCancelsIt) {
    lastRunTook(600, 0);
    scatter->startAsyncRecompute(160);
    // After a core run of 600 ms waiting is no longer worthwhile: the running task is cancelled
    // and the new one takes its place, so nothing is pending and the result for 160 is never
    // installed.
    scatter->startAsyncRecompute(320);
    EXPECT_FALSE(scatter->hasPendingTask());
    settle();
    EXPECT_EQ(installs, std::vector<TimeValue>{320});
}

TEST_F(ScatterAsyncTest, ACancelledTaskNeverInstalls) {
    lastRunTook(0, 0);
    const SharedPtr<StrewCore> kept = scatter->getCore();
    int runs = 0;
    // Replaces the fixture's hook by a counter, to show that the core computation was not even
    // entered.
    StrewCore::setComputeHook([&runs] { ++runs; });
    scatter->startAsyncRecompute(160);
    // In manual mode the scheduler holds the task until settle() runs it, so the cancel below
    // falls between gathering the inputs and the core run.
    ASSERT_EQ(Scheduler::highPriorityInstance().pendingTaskCount(), 1) << "gathered, the core run waits";
    scatter->cancelRecompute();
    settle();
    EXPECT_EQ(runs, 0) << "the worker saw the mark";
    EXPECT_TRUE(installs.empty());
    // A cancel leaves the earlier result in place; the pointer is still the same.
    EXPECT_EQ(scatter->getCore(), kept);
}

TEST_F(ScatterAsyncTest, ACancelDuringTheCoreRunOnAWorkerInstallsNothing) {
    lastRunTook(0, 0);
    // This test needs a real worker thread, since in manual mode a cancel could not arrive while
    // the core is running.
    Scheduler::highPriorityInstance().setManualMode(false);
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    // The two flags fix the order of the threads: the first tells the test that the worker is
    // inside the core run, the second keeps it there until the cancel has been made.
    StrewCore::setComputeHook([&] {
        entered = true;
        while (!released) {
            std::this_thread::yield();
        }
    });
    scatter->startAsyncRecompute(160);
    while (!entered) {
        std::this_thread::yield();
    }
    scatter->cancelRecompute();
    released = true;
    // Gives a wrong install up to 20 * 10 = 200 ms to appear. The main thread has to be pumped
    // meanwhile, because installs arrive there.
    for (int wait = 0; wait < 20 && installs.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pumpMainThread();
    }
    EXPECT_TRUE(installs.empty());
    StrewCore::setComputeHook({});
    scatter->startAsyncRecompute(320);
    // Waits at most 500 * 2 ms, about a second, and stops as soon as the install arrives.
    for (int wait = 0; wait < 500 && installs.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pumpMainThread();
    }
    EXPECT_EQ(installs, std::vector<TimeValue>{320}) << "a request after a cancel starts at once";
    // The scheduler is shared, so the manual mode has to be restored for the tests that follow.
    Scheduler::highPriorityInstance().setManualMode(true);
}

TEST_F(ScatterAsyncTest, DestroyingTheObjectMidTaskIsSafe) {
    lastRunTook(0, 0);
    scatter->startAsyncRecompute(160);
    GetCOREInterface()->DeleteNode(scatterNode, FALSE);
    // Both pointers go stale with the node. Setting them to null keeps the redraw callback and the
    // teardown away from the deleted object.
    scatterNode = nullptr;
    scatter = nullptr;
    settle();
    EXPECT_TRUE(installs.empty());
}

TEST_F(ScatterAsyncTest, ATransformEditOnlyRefreshesTheDisplayUnlessCollisionsAreAvoided) {
    lastRunTook(0, 0);
    const SharedPtr<StrewCore> kept = scatter->getCore();
    pb()->SetValue(SP_ROTATE_MAX, 0, Point3(0.f, 0.f, 1.f));
    EXPECT_FALSE(scatter->isRecomputeRequested());
    // The same core stays in place: changed transforms are applied to the existing result.
    EXPECT_EQ(scatter->getCore(), kept);
    // The list counts redraws, so this entry is the display refresh and not a new result.
    EXPECT_EQ(installs.size(), 1u) << "the display was refreshed";
    EXPECT_FLOAT_EQ(scatter->getTransforms().rotation.range.z, 1.f);
    set(SP_COLLISION_DETECT, 1);
    // Turning the collision test on can start work of its own; it is finished and cleared before
    // the next edit is judged.
    settle();
    installs.clear();
    pb()->SetValue(SP_ROTATE_MAX, 0, Point3(0.f, 0.f, 2.f));
    // A rotation changes which instances collide, so with collision detection on the instances
    // themselves have to be computed again.
    EXPECT_TRUE(scatter->isRecomputeRequested());
    settle();
    EXPECT_NE(scatter->getCore(), kept);
}

} // namespace
} // namespace ScatterTest
