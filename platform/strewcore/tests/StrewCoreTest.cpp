/*
 * Checks that placement is repeatable, bounded and stoppable, and that transforms are built as
 * expected. Most tests start from gridConfig, a flat surface of 200 equal triangles with a total
 * area of 100, change one or two settings and compare counts or positions that can be worked out
 * by hand. Runs happen on the test's own thread except in the cancellation test, which uses the
 * fixture's scheduler and hands control back and forth through a condition variable.
 */
#include "strewcore/StrewCore.h"
#include "strewcore/Scatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace Tulmar;
using namespace Tulmar::Scatter;

namespace {

// Never asks for a stop, so compute runs to its end.
const Function<bool()> ALWAYS = [] { return true; };

/// A flat n × n grid of unit squares, two triangles each, lifted to z = 1 by its transform.
DistributionSurface flatGrid(i32 n) {
    DistributionSurface surface;
    for (i32 y = 0; y < n; ++y) {
        for (i32 x = 0; x < n; ++x) {
            const Pos a(f32(x), f32(y), 0), b(f32(x + 1), f32(y), 0), c(f32(x + 1), f32(y + 1), 0),
                d(f32(x), f32(y + 1), 0);
            // Both triangles list their corners counter-clockwise seen from above, which makes
            // their normals point up.
            surface.triangles.push(Triangle{{a, b, c}, {}, {}});
            surface.triangles.push(Triangle{{a, c, d}, {}, {}});
        }
    }
    // The corners stay at z = 0, so a placed instance at z = 1 shows that the transform was
    // applied.
    surface.objectToWorld = AffineTm::translation(Dir(0, 0, 1));
    return surface;
}

// Gives 10 × 10 squares, hence 200 triangles, asks for 50 instances, and sets model frequencies of
// 1 and 3. The maximum of 1000 is high enough not to matter unless a test lowers it.
Config gridConfig(i32 seed) {
    Config config;
    config.seed = seed;
    config.maximumCount = 1000;
    config.surfaceRandom.count = 50;
    config.surfaces.push(flatGrid(10));
    config.models.push(Model{nullptr, Pos(-1.f), Pos(1.f), {}, {}, 1.f});
    config.models.push(Model{nullptr, Pos(0.f), Pos(2.f), {}, {}, 3.f});
    return config;
}

bool sameInstances(const StrewCore& a, const StrewCore& b) {
    if (a.getInstanceCount() != b.getInstanceCount()) {
        return false;
    }
    for (i32 i = 0; i < a.getInstanceCount(); ++i) {
        const InstanceData& x = a.getInstances()[i];
        const InstanceData& y = b.getInstances()[i];
        // Positions are compared exactly, with no tolerance, because an equal seed has to repeat
        // the same arithmetic.
        if (x.modelIndex != y.modelIndex || !(x.position == y.position) || x.randomSeed != y.randomSeed) {
            return false;
        }
    }
    return true;
}

void expectNear(const Dir& actual, const Dir& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class StrewCoreFixture : public testing::Test {
protected:
    // Declared first because the core is constructed with a reference to it.
    Scheduler mScheduler{2};
    StrewCore mCore{mScheduler};
};

} // namespace

TEST_F(StrewCoreFixture, SameConfigurationAndSeedGiveTheSameInstances) {
    StrewCore other(mScheduler);
    ASSERT_TRUE(mCore.compute(gridConfig(7), ALWAYS));
    ASSERT_TRUE(other.compute(gridConfig(7), ALWAYS));
    EXPECT_EQ(mCore.getInstanceCount(), 50);
    EXPECT_TRUE(sameInstances(mCore, other));

    // Another seed must change the result; otherwise the equality above could hold simply because
    // the seed is ignored.
    ASSERT_TRUE(other.compute(gridConfig(8), ALWAYS));
    EXPECT_FALSE(sameInstances(mCore, other));
    // A second run on the same core replaces the first.
    ASSERT_TRUE(other.compute(gridConfig(7), ALWAYS));
    EXPECT_TRUE(sameInstances(mCore, other));
}

TEST_F(StrewCoreFixture, RandomSurfaceInstancesSitOnDistinctCentroidsOfTheSurface) {
    ASSERT_TRUE(mCore.compute(gridConfig(3), ALWAYS));
    for (i32 i = 0; i < mCore.getInstanceCount(); ++i) {
        const InstanceData& instance = mCore.getInstances()[i];
        EXPECT_FLOAT_EQ(instance.position.z, 1.f);
        expectNear(instance.normal, Dir(0, 0, 1));
        // Compares with each earlier instance, so every pair is checked once: no triangle may be
        // used twice.
        for (i32 j = 0; j < i; ++j) {
            EXPECT_FALSE(instance.position == mCore.getInstances()[j].position);
        }
    }
    ASSERT_EQ(mCore.getModelCount(), 2);
    EXPECT_EQ(mCore.getModels()[1].boundingBoxMax, Pos(2.f));
}

TEST_F(StrewCoreFixture, CountsAreBoundedByRequestMaximumAndSurface) {
    struct Case {
        const char* name;
        bool useDensity;
        i32 count;
        f32 density;
        i32 maximum;
        i32 expected;
    };
    // The requested count, the maximum and the 200 triangles each act as the limit in turn. With
    // density, 0.5 per unit over an area of 100 gives 50, and a negative request counts as none.
    const Case cases[] = {
        {"count", false, 50, 0, 1000, 50},
        {"maximum", false, 50, 0, 20, 20},
        {"one per triangle", false, 500, 0, 1000, 200},
        {"density per area", true, 0, 0.5f, 1000, 50},
        {"negative count", false, -5, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        Config config = gridConfig(1);
        config.surfaceRandom.useDensity = c.useDensity;
        config.surfaceRandom.count = c.count;
        config.surfaceRandom.density = c.density;
        config.maximumCount = c.maximum;
        ASSERT_TRUE(mCore.compute(config, ALWAYS));
        EXPECT_EQ(mCore.getInstanceCount(), c.expected) << c.name;
    }
}

TEST_F(StrewCoreFixture, ModelsAreChosenByFrequency) {
    Config config = gridConfig(5);
    // Asks for as many instances as there are triangles, to have the largest sample.
    config.surfaceRandom.count = 200;
    // A frequency of zero must shut the model out completely, leaving only index 1.
    config.models[0].frequency = 0.f;
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    for (const InstanceData& instance : mCore.getInstances()) {
        EXPECT_EQ(instance.modelIndex, 1);
    }

    config.models[0].frequency = 1.f;
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    i32 first = 0;
    for (const InstanceData& instance : mCore.getInstances()) {
        // The comparison adds 1 for each use of the first model. About 50 are expected, and the
        // limits of 25 and 75 lie some four standard deviations away; the fixed seed makes the
        // count the same on every run.
        first += instance.modelIndex == 0;
    }
    // Expected share 1/4 of 200.
    EXPECT_GT(first, 25);
    EXPECT_LT(first, 75);

    // Having no models is not a failure: the run finishes and places nothing.
    config.models.clear();
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    EXPECT_EQ(mCore.getInstanceCount(), 0);
}

TEST_F(StrewCoreFixture, ContinuationAnsweringStopEndsTheRunEarly) {
    for (const i32 allowed : {0, 1, 10}) {
        i32 polls = 0;
        // The answer is true exactly allowed times and then false. With 10 allowed, ten instances
        // are placed and the eleventh poll ends the run, hence allowed + 1 polls.
        EXPECT_FALSE(mCore.compute(gridConfig(2), [&] { return polls++ < allowed; }));
        EXPECT_EQ(mCore.getInstanceCount(), allowed);
        EXPECT_EQ(polls, allowed + 1);
    }
}

TEST_F(StrewCoreFixture, RunOnAWorkerStopsWhenCancelledFromAnotherThread) {
    mCore.setArtificialDelay(std::chrono::milliseconds(1));
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool cancelled = false;
    // Starts as true so that the false expected at the end can only come from compute.
    bool finished = true;
    const SharedPtr<Task> run = mScheduler.submit(
        [&] {
            finished = mCore.compute(gridConfig(4), [&] {
                std::unique_lock lock(mutex);
                // Set under the mutex, so the test thread sees it whether it starts waiting before
                // or after the notification.
                started = true;
                changed.notify_all();
                // The first poll waits for the test's answer, so the outcome never depends on timing.
                changed.wait(lock, [&] { return cancelled; });
                return !cancelled;
            });
        },
        1);
    {
        std::unique_lock lock(mutex);
        // Holds the cancellation back until the run has reached its first poll; the worker's own
        // wait releases the mutex and lets this thread in.
        changed.wait(lock, [&] { return started; });
        cancelled = true;
        changed.notify_all();
    }
    // The task refers to local variables of this test, so it has to end before they are read or go
    // out of scope.
    run->wait();
    EXPECT_FALSE(finished);
    // The stop came at the first poll, before anything was placed.
    EXPECT_EQ(mCore.getInstanceCount(), 0);
}

TEST_F(StrewCoreFixture, PatternModeTakesEveryCentroidInOrderAndSlopeLimitsFilter) {
    Config config = gridConfig(9);
    config.surfaceMode = SurfaceMode::PATTERN;
    // This triangle stands upright: its normal is (1, 0, 0), so the cosine of its slope is 0. The
    // default range of -1 to 1 accepts it, which makes 201.
    config.surfaces[0].triangles.push(Triangle{{Pos(0, 0, 0), Pos(0, 3, 0), Pos(0, 0, 3)}, {}, {}});
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    ASSERT_EQ(mCore.getInstanceCount(), 201);
    // The first triangle has corners (0,0), (1,0) and (1,1), so its centroid is at x = 2/3 and y =
    // 1/3.
    EXPECT_NEAR(mCore.getInstances()[0].position.x, 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(mCore.getInstances()[0].position.y, 1.f / 3.f, 1e-5f);

    // A lower limit of 0.5 drops the upright triangle and keeps the flat ones, whose cosine is 1.
    config.slopeMinCos = 0.5f;
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    EXPECT_EQ(mCore.getInstanceCount(), 200);
}

TEST_F(StrewCoreFixture, SplinePointsFollowSpacingAcrossSegments) {
    Config config = gridConfig(1);
    config.scatterType = ScatterType::SPLINES;
    config.spline.spacing = 2.5f;
    DistributionSpline spline;
    // The two segments meet at a corner, so a point's distance has to carry over from one to the
    // next.
    spline.segments.push({Pos(0, 0, 0), Pos(4, 0, 0)});
    spline.segments.push({Pos(4, 0, 0), Pos(4, 6, 0)});
    spline.nodeTm = AffineTm::translation(Dir(0, 0, 5));
    config.splines.push(spline);
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    // Distances along the line are 0, 2.5, 5, 7.5 and 10. The third lies 1 past the corner at 4,
    // the last exactly on the end, which is included, and the node's transform lifts all of them
    // to z = 5.
    const Pos expected[] = {Pos(0, 0, 5), Pos(2.5f, 0, 5), Pos(4, 1, 5), Pos(4, 3.5f, 5), Pos(4, 6, 5)};
    ASSERT_EQ(mCore.getInstanceCount(), 5);
    for (i32 i = 0; i < 5; ++i) {
        expectNear(Dir(mCore.getInstances()[i].position), Dir(expected[i]));
    }

    // Zero spacing gives no points, and the run must still end.
    config.spline.spacing = 0.f;
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    EXPECT_EQ(mCore.getInstanceCount(), 0);
}

TEST_F(StrewCoreFixture, VolumeInstancesStayInsideTheSurfaceBounds) {
    Config config = gridConfig(6);
    config.scatterType = ScatterType::VOLUME;
    // Stretches the otherwise flat box up to z = 2, which is 3 in the world after the lift by 1,
    // so that it has a volume.
    config.surfaces[0].triangles.push(Triangle{{Pos(0, 0, 0), Pos(0, 0, 2), Pos(1, 0, 2)}, {}, {}});
    config.volume.count = 40;
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    ASSERT_EQ(mCore.getInstanceCount(), 40);
    for (const InstanceData& instance : mCore.getInstances()) {
        EXPECT_GE(instance.position.x, 0.f);
        EXPECT_LE(instance.position.x, 10.f);
        EXPECT_GE(instance.position.z, 1.f);
        EXPECT_LE(instance.position.z, 3.f);
    }
    // 10 × 10 × 2 units at 0.1 per unit volume.
    config.volume.useDensity = true;
    config.volume.density = 0.1f;
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    EXPECT_EQ(mCore.getInstanceCount(), 20);

    // Without surfaces there is no box to fill, and the requested density has no effect.
    config.surfaces.clear();
    ASSERT_TRUE(mCore.compute(config, ALWAYS));
    EXPECT_EQ(mCore.getInstanceCount(), 0);
}

TEST_F(StrewCoreFixture, TransformsApplyTranslationRotationScaleAndAlignment) {
    // The normal points along x, so alignment shows clearly against the unaligned cases. The seed
    // has no influence in the table below, where all ranges are zero.
    const InstanceData instance{0, Pos(1, 2, 3), Dir(1, 0, 0), 1234};
    struct Case {
        const char* name;
        Config::Transforms transforms;
        Dir axisX, axisY, axisZ, origin;
    };
    Config::Transforms plain;
    Config::Transforms moved;
    moved.translation.min = Dir(1, 0, -1);
    Config::Transforms turned;
    // A quarter turn about z takes x onto y, and y onto minus x.
    turned.rotation.min = Dir(0, 0, std::numbers::pi_v<f32> / 2);
    Config::Transforms scaled;
    scaled.scale.min = Dir(2, 3, 4);
    Config::Transforms aligned;
    aligned.rotation.alignToNormal = 1.f;
    Config::Transforms snapped;
    // Draws in a range of 10 with step 5 can only end up at 0, 5 or 10.
    snapped.translation.range = Dir(10.f);
    snapped.translation.step = 5.f;
    snapped.translation.steps = AxisFlags{true, true, true};
    // Each row holds the expected images of the three axes and of the origin. Aligning to x turns
    // the instance's z onto x and its x onto minus z, while y stays.
    const Case cases[] = {
        {"none", plain, Dir(1, 0, 0), Dir(0, 1, 0), Dir(0, 0, 1), Dir(1, 2, 3)},
        {"translation", moved, Dir(1, 0, 0), Dir(0, 1, 0), Dir(0, 0, 1), Dir(2, 2, 2)},
        {"rotation about z", turned, Dir(0, 1, 0), Dir(-1, 0, 0), Dir(0, 0, 1), Dir(1, 2, 3)},
        {"scale", scaled, Dir(2, 0, 0), Dir(0, 3, 0), Dir(0, 0, 4), Dir(1, 2, 3)},
        {"aligned to normal", aligned, Dir(0, 0, -1), Dir(0, 1, 0), Dir(1, 0, 0), Dir(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AffineTm tm = mCore.getTransform(instance, c.transforms);
        expectNear(tm.axis(0), c.axisX);
        expectNear(tm.axis(1), c.axisY);
        expectNear(tm.axis(2), c.axisZ);
        expectNear(Dir(tm.translationPart()), c.origin);
    }

    // A surface facing down turns the instance upside down about x.
    const AffineTm flipped = mCore.getTransform(InstanceData{0, Pos(), Dir(0, 0, -1), 1}, aligned);
    expectNear(flipped.axis(0), Dir(1, 0, 0));
    expectNear(flipped.axis(2), Dir(0, 0, -1));
    // A determinant of 1 shows that the frame is a rotation and not a mirror image.
    EXPECT_NEAR(flipped.determinant(), 1.0, 1e-5);

    const AffineTm tm = mCore.getTransform(instance, snapped);
    // Reading the transform twice must give the very same matrix, since it depends only on the
    // instance and the settings.
    EXPECT_TRUE(tm == mCore.getTransform(instance, snapped));
    for (i32 axis = 0; axis < 3; ++axis) {
        // Taking off the instance's own position leaves the snapped translation.
        const f32 offset = tm.translationPart()[axis] - Pos(1, 2, 3)[axis];
        EXPECT_FLOAT_EQ(std::fmod(offset, 5.f), 0.f);
    }
}

TEST_F(StrewCoreFixture, RandomScaleIsUniformUnlessAsked) {
    const InstanceData instance{0, Pos(), Dir(0, 0, 1), 99};
    Config::Transforms transforms;
    transforms.scale.min = Dir(1.f);
    // Each scale factor lies between 1 and 2. With no rotation and an upward normal, the factors
    // appear directly on the diagonal.
    transforms.scale.range = Dir(1.f);
    const AffineTm uniform = mCore.getTransform(instance, transforms);
    EXPECT_FLOAT_EQ(uniform(0, 0), uniform(1, 1));
    EXPECT_FLOAT_EQ(uniform(1, 1), uniform(2, 2));
    // Each axis now gets its own draw, so the factors differ for this seed.
    transforms.scale.uniform = false;
    const AffineTm free = mCore.getTransform(instance, transforms);
    EXPECT_NE(free(0, 0), free(1, 1));
}

TEST(ScatterLibraryTest, StartAndEndAreRecorded) {
    // The list is shared by the whole process and may hold calls from earlier tests.
    clearRecordedCalls();
    startup(2);
    shutdown();
    const Stack<String> calls = getRecordedCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], String::fromAscii("startup 2"));
    EXPECT_EQ(calls[1], String::fromAscii("shutdown"));
}
