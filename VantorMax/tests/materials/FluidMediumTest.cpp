/*
 * Tests a fluid medium without a real grid: TestGrid::sample stands in for the grid lookup, and
 * its call count and recorded points show what the medium asked for. One cell is one unit wide
 * unless a transform says otherwise, so expected positions and step counts can be worked out by
 * hand. The medium learns which cells are empty while it is being queried, so TestGrid is reset
 * and a new medium made wherever earlier queries would disturb the counts.
 */
#include "VantorMax/parsers/EmberonFdMedium.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace Tulmar::Vantor {

namespace {

/// A grid that holds something only at x >= `filledFrom` (in cells), and counts and records the calls.
struct TestGrid {
    // The starting value lies far beyond the grids used here, so all cells are empty. It is a
    // plain variable and may only change while no other thread is sampling.
    static inline f32 filledFrom = 1e9f;
    // Atomic because eight threads sample at once in the last test.
    static inline std::atomic<i32> calls = 0;
    // Each thread records into its own list, so no lock is needed. A test sees only the points
    // sampled on its own thread, and reset clears only that list.
    static inline thread_local std::vector<Pos> points;

    // Matches the signature the medium expects of its sampler. The grid pointer is ignored, which
    // is why the tests can pass null for it.
    static FluidSample sample(EmberonFD::IGrid*, const Pos& p, f32, i32, u32, f32, f32, f32) {
        calls.fetch_add(1);
        points.push_back(p);
        const f32 v = p.x >= filledFrom ? 0.5f : 0.f;
        return {Rgb(v), Rgb(v), Rgb(v)};
    }
    static void reset(const f32 from) {
        filledFrom = from;
        calls = 0;
        points.clear();
    }
};

// Requests all three outputs, including those the medium learns empty cells from.
constexpr u32 ALL = FluidQuery::FIRST_OUTPUT | FluidQuery::SECOND_OUTPUT | FluidQuery::THIRD_OUTPUT;

FluidGridDescription cube(const i32 n) {
    FluidGridDescription d;
    d.resolution = {n, n, n};
    return d;
}

EmberonFdMedium medium(const FluidGridDescription& d = cube(4)) {
    return EmberonFdMedium(nullptr, d, AffineTm::identity(), false, TestGrid::sample);
}

// The first row is the plain case, with flags 37 and requests 2, 4 and 1. Other rows add bits:
// channelB 3 gives 37 + 16 = 53, and the third row reaches 37 + 2 + 8 + 16 = 63. A request that
// changes is its plain value plus 112, for example 2 becomes 114.
TEST(FluidMediumTest, FlagsAndChannelRequestsFollowTheDescription) {
    struct Case {
        i32 channelA, channelB, channelFlags, mode;
        i32 flags;
        std::array<i32, 3> requests;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 37, {2, 4, 1}},     {1, 0, 0, 1, 45, {2, 4, 1}},   {4, 5, 0, 2, 63, {114, 4, 113}},
        {6, 0, 1, 0, 37, {114, 116, 1}}, {0, 3, 4, 0, 53, {2, 4, 113}}, {0, 0, 2, 2, 39, {114, 4, 1}},
    };
    for (const Case& c : cases) {
        FluidGridDescription d = cube(2);
        d.channelA = c.channelA;
        d.channelB = c.channelB;
        d.channelFlags = c.channelFlags;
        d.mode = c.mode;
        const EmberonFdMedium m = medium(d);
        EXPECT_EQ(m.mediumFlags(), c.flags)
            << c.channelA << ' ' << c.channelB << ' ' << c.channelFlags << ' ' << c.mode;
        EXPECT_EQ(m.channelRequests(), c.requests) << c.channelA << ' ' << c.channelB << ' ' << c.channelFlags;
        EXPECT_EQ(m.occupancy().secondCounts(), c.channelB != 0);
    }
}

// Follows the sampler's call count through three cells: an empty one, one queried without
// learning, and a filled one.
TEST(FluidMediumTest, EmptyCellsAreSkippedAfterTenSamplesAndAFilledOneNever) {
    TestGrid::reset(2.f);
    const EmberonFdMedium m = medium();
    const FluidRayContext emptyCell{Pos(0.5f, 0.5f, 0.5f)};
    for (i32 i = 0; i < 10; ++i) {
        EXPECT_EQ(m.evaluate(emptyCell, 0.f, ALL), FluidSample{});
    }
    // Ten empty answers are needed before a cell is skipped, so all ten queries so far had to
    // reach the sampler.
    EXPECT_EQ(TestGrid::calls, 10);
    m.evaluate(emptyCell, 0.f, ALL);
    EXPECT_EQ(TestGrid::calls, 10) << "the eleventh query skips the cell";

    // A query that asks for neither learning output samples but does not learn.
    const FluidRayContext otherCell{Pos(1.5f, 0.5f, 0.5f)};
    for (i32 i = 0; i < 12; ++i) {
        m.evaluate(otherCell, 0.f, FluidQuery::FIRST_OUTPUT);
    }
    // 10 calls from the first cell plus all 12 from this one. Had it learned, only 10 of the 12
    // would have been made.
    EXPECT_EQ(TestGrid::calls, 22);

    const FluidRayContext filledCell{Pos(2.5f, 0.5f, 0.5f)};
    EXPECT_EQ(m.evaluate(filledCell, 0.f, ALL)[0], Rgb(0.5f));
    // The cell answers empty from here on, which must not undo what was learned: 22 + 1 + 20 = 43
    // calls.
    TestGrid::filledFrom = 1e9f;
    for (i32 i = 0; i < 20; ++i) {
        m.evaluate(filledCell, 0.f, ALL);
    }
    EXPECT_EQ(TestGrid::calls, 43) << "a cell once seen filled is sampled for good";
    EXPECT_EQ(m.occupancy().counter(m.occupancy().cellOf(Pos(2.5f, 0.5f, 0.5f))), OccupancyGrid::NOT_EMPTY);
}

TEST(FluidMediumTest, RaysOutsideTheBoxOrWithoutABufferGiveNoSamples) {
    struct Case {
        const char* name;
        Pos origin;
        f32 start, length;
        i32 capacity;
        i32 samples;
    };
    // The box spans 0 to 4 on each axis and the rays run along x. A start of 6 moves the origin
    // from -1 to 5, past the box, and a length of 1 takes -3 only to -2. The crossing ray is cut
    // to the 4 units inside and gives 4 samples.
    const Case cases[] = {
        {"misses the box", Pos(-1.f, 10.f, 2.f), 0.f, 10.f, 8, 0},
        {"starts beyond its far side", Pos(10.f, 2.f, 2.f), 0.f, 10.f, 8, 0},
        {"moved past it by the start", Pos(-1.f, 2.f, 2.f), 6.f, 10.f, 8, 0},
        {"ends before it", Pos(-3.f, 2.f, 2.f), 0.f, 1.f, 8, 0},
        {"no room in the buffer", Pos(-1.f, 2.f, 2.f), 0.f, 10.f, 0, 0},
        {"crosses it", Pos(-1.f, 2.f, 2.f), 0.f, 10.f, 8, 4},
    };
    for (const Case& c : cases) {
        // Reset and a new medium for each row, so no cell is skipped because of an earlier ray.
        TestGrid::reset(1e9f);
        const EmberonFdMedium m = medium();
        std::vector<FluidSample> buffer(8);
        const FluidRayContext ray{c.origin, Dir(1.f, 0.f, 0.f), 0.f, 0.25f};
        EXPECT_EQ(m.march(ray, c.start, c.length, 1e9f, ALL, buffer.data(), c.capacity), c.samples) << c.name;
    }
}

// The ray's offset of 0.7 must not matter to a coarse query, which samples in the middle of each
// step.
TEST(FluidMediumTest, CoarseQueriesSampleMidStepAndTakeTheCoarseStep) {
    TestGrid::reset(2.f);
    const EmberonFdMedium m = medium();
    FluidSample buffer[6];
    const FluidRayContext ray{Pos(-1.f, 2.5f, 2.5f), Dir(1.f, 0.f, 0.f), 0.f, 0.7f};
    ASSERT_EQ(m.march(ray, 0.f, 6.f, 1e9f, ALL | FluidQuery::COARSE, buffer, 6), 4);
    // The first point is half a unit past an entry nudged by 0.001. The last step is cut short at
    // the far side, so its middle is 3.4995 and not 3.501.
    const f32 expected[] = {0.501f, 1.501f, 2.501f, 3.4995f};
    ASSERT_EQ(TestGrid::points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(TestGrid::points[i].x, expected[i], 1e-4f) << i;
    }
    EXPECT_EQ(buffer[0], FluidSample{});
    EXPECT_EQ(buffer[2][0], Rgb(0.5f));

    // The coarse step is 3 units, yet the march above still sampled in each of the four cells it
    // crossed.
    EXPECT_FLOAT_EQ(m.stepSize(ray, FluidQuery::COARSE), 3.f);
    EXPECT_FLOAT_EQ(m.stepSize(ray, 0), 0.8f);
    FluidGridDescription scaled = cube(4);
    scaled.gridTransform = AffineTm::scaling(Dir(2.f));
    EXPECT_FLOAT_EQ(medium(scaled).stepSize(ray, 0), 0.4f) << "two cells a unit halve the step";
}

// The whole box is filled and the ray is long enough for far more than ten steps, so only the
// limit of 2 can end the march this early.
TEST(FluidMediumTest, TheMarchStopsWhenTheLightIsSpent) {
    TestGrid::reset(0.f);
    const EmberonFdMedium m = medium(cube(64));
    FluidSample buffer[64];
    const FluidRayContext ray{Pos(-1.f, 2.5f, 2.5f), Dir(1.f, 0.f, 0.f), 0.f, 0.1f};
    const i32 count = m.march(ray, 0.f, 66.f, 2.f, FluidQuery::FIRST_OUTPUT, buffer, 64);
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 10) << "a depth of 0.5 per step reaches the limit of 2 after a few steps";
}

TEST(FluidMediumTest, MotionTransformsAreInterpolatedAndBoundsPlaced) {
    FluidGridDescription d = cube(2);
    // The result is the inverse of the interpolated transform: halfway the grid has moved by -1,
    // so the answer is a shift of +1. Shifts do not stretch, hence the scale of 1.
    d.motionTransforms = {AffineTm::identity(), AffineTm::translation(Dir(-2.f, 0.f, 0.f))};
    const EmberonFdMedium m = medium(d);
    EXPECT_EQ(m.transformAt(0.5f), AffineTm::translation(Dir(1.f, 0.f, 0.f)));
    EXPECT_EQ(m.transformAt(1.f), AffineTm::translation(Dir(2.f, 0.f, 0.f)));
    EXPECT_FLOAT_EQ(m.scaleAt(0.5f), 1.f);

    // The box spans the resolution, 4 × 2 × 1, and is then moved by 1 along x, so x runs from 1 to
    // 5.
    FluidGridDescription placed;
    placed.resolution = {4, 2, 1};
    const EmberonFdMedium p(nullptr, placed, AffineTm::translation(Dir(1.f, 0.f, 0.f)), true, TestGrid::sample);
    EXPECT_EQ(p.bounds().min, Pos(1.f, 0.f, 0.f));
    EXPECT_EQ(p.bounds().max, Pos(5.f, 2.f, 1.f));
    EXPECT_TRUE(p.flag());
}

// Parameters created by class name have no grid behind them and must report an error instead of
// handing out a null medium.
TEST(FluidMediumTest, ParamsMadeByTheRegistryHaveNoMedium) {
    const EntityHolder<Entity> made = Entity::create(u"Tulmar::Vantor::EmberonFdMediumParams");
    ASSERT_TRUE(made);
    auto* const params = dynamic_cast<EmberonFdMediumParams*>(made.get());
    ASSERT_NE(params, nullptr);
    const Expected<SharedPtr<IMedium>> result = params->createMedium();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), String(u"EmberonFdMediumParams object was not initialized"));

    const EmberonFdMediumParams full(nullptr, cube(2), AffineTm::identity(), false, TestGrid::sample);
    const Expected<SharedPtr<IMedium>> created = full.createMedium();
    ASSERT_TRUE(created);
    // The parameters hand out the medium they already hold, so repeated calls share what it has
    // learned.
    EXPECT_EQ(created->get(), full.medium().get());
}

// Lets eight threads march through one medium while it learns. Each keeps to its own z, and y
// cycles through 16 rows, so the row checked at the end, y 3.5 and z 2.5, is crossed 13 times by
// the third thread, more than the ten samples a cell needs.
TEST(FluidMediumTest, EightThreadsShareOneMedium) {
    TestGrid::reset(8.f);
    const EmberonFdMedium m = medium(cube(16));
    std::vector<std::thread> threads;
    for (i32 t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The medium
        // can be captured by reference, as the threads are joined before it goes out of scope.
        threads.emplace_back([&m, t] {
            FluidSample buffer[32];
            for (i32 i = 0; i < 200; ++i) {
                const FluidRayContext ray{Pos(-1.f, f32(i % 16) + 0.5f, f32(t) + 0.5f), Dir(1.f, 0.f, 0.f), 0.f,
                                          f32(i % 7) / 7.f};
                m.march(ray, 0.f, 20.f, 1e9f, ALL, buffer, 32);
            }
        });
    }
    // The occupancy may be read only after all threads have finished, or the counters could still
    // be changing.
    for (std::thread& thread : threads) {
        thread.join();
    }
    const OccupancyGrid& grid = m.occupancy();
    for (i32 x = 0; x < 16; ++x) {
        const i8 counter = grid.counter(grid.cellOf(Pos(f32(x) + 0.5f, 3.5f, 2.5f)));
        if (x >= 8) {
            EXPECT_EQ(counter, OccupancyGrid::NOT_EMPTY) << x;
        } else {
            EXPECT_GE(counter, OccupancyGrid::SKIPPED) << x;
        }
    }
}

} // namespace

} // namespace Tulmar::Vantor
