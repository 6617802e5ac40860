/*
 * Checks Curve, which interpolates points in four modes, extends beyond its ends and caches what
 * it computes from the points, and ColorCurve, which bundles four of them. A curve builds its
 * cache when it is first evaluated, even through a const object, so several tests evaluate once
 * before they change anything; otherwise a stale cache could not show up. Editing the public
 * members directly requires a call to invalidate, whereas addPoint and the assignments take care
 * of it themselves.
 */
#include "tulmar/math/Curve.h"
#include "tulmar/core/Exception.h"
#include "tulmar/math/ColorCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace Tulmar {
namespace {

// The two segments have slopes 0.8 / 0.5 = 1.6 and 0.2 / 0.5 = 0.4, so the modes give different
// values between the points.
const Vector2 BENT[] = {{0.f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}};

TEST(Curve, DefaultIsIdentityWithTwoPointsAndHandles) {
    const Curve curve;
    ASSERT_EQ(curve.points.size(), 2);
    EXPECT_EQ(curve.points[0], Vector2(0, 0));
    EXPECT_EQ(curve.points[1], Vector2(1, 1));
    ASSERT_EQ(curve.handles.size(), 2);
    // The default handles lie 0.1 before and after their point in both coordinates.
    EXPECT_EQ(curve.handles[1], (CurveHandle{{0.9f, 0.9f}, {1.1f, 1.1f}}));
    for (const f32 x : {-1.f, 0.f, 0.3f, 1.f, 2.f}) {
        EXPECT_FLOAT_EQ(curve(x), x);
    }
}

TEST(Curve, TwoPointsGiveTheStraightLineForEveryInterpolation) {
    const Vector2 ends[] = {{0.2f, 0.1f}, {0.6f, 0.9f}};
    for (const i32 mode : {0, 1, 2, 3}) {
        const Curve curve(ends, CurveInterpolation(mode));
        // The inputs 0 and 1 lie outside the points, so the line must also continue past both ends
        // with slope 0.8 / 0.4 = 2; at x = 0 that gives -0.3.
        for (const f32 x : {0.f, 0.2f, 0.4f, 0.6f, 1.f}) {
            EXPECT_NEAR(curve(x), 0.1f + (x - 0.2f) * 2.f, 1e-6f) << "mode " << mode << " x " << x;
        }
    }
}

TEST(Curve, InterpolationModesThroughThreePoints) {
    // Expected values worked out by hand from the segment cubics (natural ends, Hermite inside).
    struct Case {
        CurveInterpolation mode;
        f32 x;
        f32 y;
    };
    // For UNIFORM_CUBIC the tangent at the middle point is (1 - 0) / 2 = 0.5 per segment, and zero
    // curvature at the start gives (3 * 0.8 - 0.5) / 2 = 0.95 there. Halfway through the first
    // segment this yields 0.4 + (0.95 - 0.5) / 8 = 0.45625. Outside the points the curve goes on
    // straight with the end tangent, so x = -0.5, one segment length before the start, gives
    // -0.95.
    const Case cases[] = {
        {CurveInterpolation::LINEAR_SPLINES, 0.25f, 0.4f},
        {CurveInterpolation::LINEAR_SPLINES, 0.75f, 0.9f},
        {CurveInterpolation::LINEAR_SPLINES, 1.5f, 1.2f},
        {CurveInterpolation::LINEAR_SPLINES, -0.5f, -0.8f},
        {CurveInterpolation::CUBIC_SPLINES, 0.25f, 0.46408319f},
        {CurveInterpolation::CUBIC_SPLINES, 0.75f, 0.94841681f},
        {CurveInterpolation::CUBIC_SPLINES, -0.5f, -0.97088852f},
        {CurveInterpolation::CUBIC_SPLINES, 1.5f, 1.07088852f},
        {CurveInterpolation::UNIFORM_CUBIC, 0.25f, 0.45625f},
        {CurveInterpolation::UNIFORM_CUBIC, 0.75f, 0.95625f},
        {CurveInterpolation::UNIFORM_CUBIC, -0.5f, -0.95f},
        {CurveInterpolation::UNIFORM_CUBIC, 1.5f, 1.05f},
        {CurveInterpolation::CHORDAL_CUBIC, 0.25f, 0.47161836f},
        {CurveInterpolation::CHORDAL_CUBIC, 0.75f, 0.94088164f},
        {CurveInterpolation::CHORDAL_CUBIC, -0.5f, -0.99098228f},
        {CurveInterpolation::CHORDAL_CUBIC, 1.5f, 1.09098228f},
    };
    for (const Case& c : cases) {
        const Curve curve(BENT, c.mode);
        EXPECT_NEAR(curve(c.x), c.y, 2e-6f) << "mode " << i32(c.mode) << " x " << c.x;
        for (const Vector2& p : BENT) {
            EXPECT_NEAR(curve(p.x), p.y, 1e-6f) << "passes through its points";
        }
    }
}

TEST(Curve, CubicsAreSmoothAtInnerPoints) {
    const Vector2 wavy[] = {{0.f, 0.1f}, {0.2f, 0.7f}, {0.45f, 0.3f}, {0.7f, 0.9f}, {1.f, 0.5f}};
    const f32 e = 1e-3f;
    // Mode 1 is left out, since matching slopes at the inner points are demanded of the cubics
    // alone.
    for (const i32 mode : {0, 2, 3}) {
        const Curve curve(wavy, CurveInterpolation(mode));
        for (i32 i = 1; i < 4; ++i) {
            const f32 x = wavy[i].x;
            // One-sided differences deviate from the true slope by about e / 2 times the
            // curvature. The tolerance of 0.05 absorbs this, while a real kink would exceed it.
            const f32 left = (curve(x) - curve(x - e)) / e;
            const f32 right = (curve(x + e) - curve(x)) / e;
            EXPECT_NEAR(left, right, 0.05f) << "mode " << mode << " point " << i;
        }
    }
}

TEST(Curve, UnsortedPointsEvaluateAsSortedAndSortKeepsHandlesAlong) {
    const Stack<Vector2> shuffled = {{1.f, 1.f}, {0.f, 0.f}, {0.5f, 0.8f}};
    Curve curve(shuffled, CurveInterpolation::LINEAR_SPLINES);
    EXPECT_FLOAT_EQ(curve(0.25f), 0.4f);
    // Construction keeps the given order, so handle 0 belongs to the point (1, 1). After sort that
    // point has index 2, and its handle must have moved with it.
    curve.handles[0] = {{7, 7}, {8, 8}};
    curve.sort();
    EXPECT_EQ(curve.points[0], Vector2(0, 0));
    EXPECT_EQ(curve.points[2], Vector2(1, 1));
    EXPECT_EQ(curve.handles[2], (CurveHandle{{7, 7}, {8, 8}}));
    EXPECT_FLOAT_EQ(curve(0.25f), 0.4f);
}

TEST(Curve, CacheFollowsChangesOnlyAfterInvalidate) {
    Curve curve(BENT, CurveInterpolation::LINEAR_SPLINES);
    // This evaluation fills the cache, so that the edit below meets an existing one.
    EXPECT_FLOAT_EQ(curve(0.5f), 0.8f);
    curve.points[1].y = 0.2f;
    EXPECT_FLOAT_EQ(curve(0.5f), 0.8f) << "direct edits wait for invalidate";
    curve.invalidate();
    EXPECT_FLOAT_EQ(curve(0.5f), 0.2f);
    curve.interpolation = CurveInterpolation::UNIFORM_CUBIC;
    curve.invalidate();
    // 0.1 is what linear interpolation gives between (0, 0) and (0.5, 0.2), so any other value
    // shows that the new mode was taken up.
    EXPECT_NE(curve(0.25f), 0.1f);
}

TEST(Curve, MembersThatChangePointsRefreshTheCache) {
    Curve curve(BENT, CurveInterpolation::LINEAR_SPLINES);
    ASSERT_FLOAT_EQ(curve(1.5f), 1.2f);
    curve.addPoint({2.f, 0.f});
    // The last segment now falls from (1, 1) to (2, 0), giving 0.5 at its middle. A stale cache
    // would still answer 1.2.
    EXPECT_FLOAT_EQ(curve(1.5f), 0.5f) << "addPoint";

    Curve other;
    // The target is evaluated first so that it owns a cache of its own. If assignment kept that
    // cache, the identity would answer 1.5 at x = 1.5 and not 0.5.
    ASSERT_FLOAT_EQ(other(0.5f), 0.5f);
    other = curve;
    EXPECT_FLOAT_EQ(other(1.5f), 0.5f) << "copy assignment over an evaluated curve";
    Curve moved;
    ASSERT_FLOAT_EQ(moved(0.5f), 0.5f);
    moved = std::move(other);
    EXPECT_FLOAT_EQ(moved(1.5f), 0.5f) << "move assignment over an evaluated curve";
    const Curve copy(moved);
    EXPECT_FLOAT_EQ(copy(1.5f), 0.5f);
    EXPECT_EQ(copy, moved);
    EXPECT_NE(copy, Curve());
}

TEST(Curve, DegenerateCurvesGiveFiniteValues) {
    // A curve without points acts as the identity, and one with a single point is constant at that
    // point's y.
    const Curve empty({}, CurveInterpolation::CUBIC_SPLINES);
    EXPECT_FLOAT_EQ(empty(0.3f), 0.3f);
    const Vector2 one[] = {{0.4f, 0.6f}};
    EXPECT_FLOAT_EQ(Curve(one, CurveInterpolation::CUBIC_SPLINES)(0.9f), 0.6f);

    // Points stacked on one x, as a user dragging in an editor makes them.
    const Vector2 stacked[] = {{0.f, 0.f}, {0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.7f}, {1.f, 1.f}};
    for (const i32 mode : {0, 1, 2, 3}) {
        const Curve curve(stacked, CurveInterpolation(mode));
        // The step 0.125 is exact in binary, so x hits 0.5 exactly, the place where the segments
        // have zero width.
        for (f32 x = -0.5f; x <= 1.5f; x += 0.125f) {
            EXPECT_TRUE(std::isfinite(curve(x))) << "mode " << mode << " x " << x;
        }
    }
}

TEST(Curve, UnknownInterpolationIsABrokenInvariant) {
    // Construction accepts the unknown mode; the exception comes from the evaluation, where the
    // mode is used.
    const Curve curve(BENT, CurveInterpolation(4));
    EXPECT_THROW(curve(0.5f), StopException);
}

TEST(Curve, ManyThreadsBuildTheCacheOnceAndAgree) {
    const Vector2 wavy[] = {{0.f, 0.1f}, {0.2f, 0.7f}, {0.45f, 0.3f}, {0.7f, 0.9f}, {1.f, 0.5f}};
    const Curve reference(wavy, CurveInterpolation::CHORDAL_CUBIC);
    const f32 expected = reference(0.33f);
    // This curve is deliberately not evaluated before the threads start, so that they compete to
    // build its cache. The expected value comes from a separate, equal curve.
    const Curve curve(wavy, CurveInterpolation::CHORDAL_CUBIC);
    std::vector<f32> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element of a vector that is not resized, so the writes need no lock.
        threads.emplace_back([&, i] { results[i] = curve(0.33f); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const f32 result : results) {
        // Exact equality is right here, since all threads should read the same cached data and do
        // the same arithmetic.
        EXPECT_EQ(result, expected);
    }
}

TEST(ColorCurve, HoldsFourIdentityCurvesInChannelOrder) {
    ColorCurve colorCurve;
    EXPECT_EQ(colorCurve.curves.size(), 4);
    for (const Curve& curve : colorCurve.curves) {
        EXPECT_EQ(curve, Curve());
    }
    // Naming the channel and reading index 2 afterwards ties the constant to its place in the
    // array.
    colorCurve[ColorCurve::GREEN].addPoint({0.5f, 0.9f});
    EXPECT_EQ(colorCurve.curves[2].points.size(), 3);
    EXPECT_NE(colorCurve, ColorCurve());
}

} // namespace
} // namespace Tulmar
