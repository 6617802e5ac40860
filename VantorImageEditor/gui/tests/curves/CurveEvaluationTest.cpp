/*
 * Pins down how a curve is evaluated for each interpolation type: known values, straight lines,
 * extension beyond the ends, vertical tangents and an unknown type. The tests put their points in
 * the red curve through onRed, and all but the tangent test read the result through red, which
 * calls evaluateCurve. Loops over the types leave a trace, as a failure would otherwise not tell
 * which type broke.
 */
#include "gui/curves/CurveEvaluation.h"
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr CurveInterpolation CUBIC_TYPES[] = {CurveInterpolation::CUBIC_SPLINES, CurveInterpolation::UNIFORM_CUBIC,
                                              CurveInterpolation::CHORDAL_CUBIC};
// Both lists are kept by hand: a new interpolation type is tested in the loops only once it is
// added here.
constexpr CurveInterpolation ALL_TYPES[] = {CurveInterpolation::CUBIC_SPLINES, CurveInterpolation::LINEAR_SPLINES,
                                            CurveInterpolation::UNIFORM_CUBIC, CurveInterpolation::CHORDAL_CUBIC};

/// The curves with `curve` as the red one.
Curves onRed(std::initializer_list<Vector2> points, const CurveInterpolation interpolation) {
    // Red stands at index 1 and the other three are default curves, so reading the wrong channel
    // would not give the values of `points`.
    return {Curve(), Curve(std::span<const Vector2>(points.begin(), points.size()), interpolation), Curve(), Curve()};
}

f32 red(const Curves& curves, const f32 x) {
    return evaluateCurve(curves, CHANNEL_RED, x);
}

TEST(CurveEvaluationTest, valuesOfKnownCurves) {
    struct Case {
        const char* name;
        CurveInterpolation interpolation;
        std::initializer_list<Vector2> points;
        f32 x;
        f32 expected;
    };
    // Beyond the ends the linear curve follows its outermost segment. On the right the slope is
    // 0.2 / 0.5 = 0.4, so 1.5 gives 1 + 0.5 * 0.4 = 1.2; on the left it is 0.8 / 0.5 = 1.6, so
    // -0.5 gives -0.8.
    const Case cases[] = {
        {"linear inside", CurveInterpolation::LINEAR_SPLINES, {{0.f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}}, 0.25f, 0.4f},
        {"linear right of the points",
         CurveInterpolation::LINEAR_SPLINES,
         {{0.f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}},
         1.5f,
         1.2f},
        {"linear left of the points",
         CurveInterpolation::LINEAR_SPLINES,
         {{0.f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}},
         -0.5f,
         -0.8f},
        // First segment (natural start) and last segment (natural end) of an uneven curve: the tangent rules differ.
        {"uniform, first segment",
         CurveInterpolation::UNIFORM_CUBIC,
         {{0.f, 0.f}, {0.2f, 0.5f}, {1.f, 1.f}},
         0.1f,
         0.30625f},
        {"centripetal, first segment",
         CurveInterpolation::CUBIC_SPLINES,
         {{0.f, 0.f}, {0.2f, 0.5f}, {1.f, 1.f}},
         0.1f,
         0.280261f},
        {"chordal, first segment",
         CurveInterpolation::CHORDAL_CUBIC,
         {{0.f, 0.f}, {0.2f, 0.5f}, {1.f, 1.f}},
         0.1f,
         0.275551f},
        {"uniform, last segment",
         CurveInterpolation::UNIFORM_CUBIC,
         {{0.f, 0.f}, {0.2f, 0.5f}, {1.f, 1.f}},
         0.6f,
         0.80625f},
        {"centripetal, last segment",
         CurveInterpolation::CUBIC_SPLINES,
         {{0.f, 0.f}, {0.2f, 0.5f}, {1.f, 1.f}},
         0.6f,
         0.910208f},
        {"chordal, last segment",
         CurveInterpolation::CHORDAL_CUBIC,
         {{0.f, 0.f}, {0.2f, 0.5f}, {1.f, 1.f}},
         0.6f,
         0.929046f},
        {"no points: identity", CurveInterpolation::CUBIC_SPLINES, {}, 0.3f, 0.3f},
        {"one point: constant", CurveInterpolation::CUBIC_SPLINES, {{0.4f, 0.6f}}, 0.9f, 0.6f},
    };
    // The uniform first segment, traced: the segment slopes are 0.5 / 0.2 = 2.5 and 0.5 / 0.8 =
    // 0.625, the middle tangent is (1 - 0) / (1 - 0) = 1 and the natural start tangent (3 * 2.5 -
    // 1) / 2 = 3.25. Half way, the Hermite cubic gives 0.25 + 0.2 * (3.25 - 1) / 8 = 0.30625. The
    // centripetal and chordal values come from other middle tangents, about 1.693 and 1.819.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(red(onRed(c.points, c.interpolation), c.x), c.expected, 1e-5f);
    }
}

TEST(CurveEvaluationTest, everyTypeGivesTheStraightLineThroughTwoPoints) {
    for (const CurveInterpolation type : ALL_TYPES) {
        SCOPED_TRACE(i32(type));
        // The slope is 0.6 / 0.6 = 1, hence y = x - 0.1. The x values also lie on and beyond the
        // points: -0.5 must give -0.6 and 1.5 must give 1.4.
        const Curves curves = onRed({{0.2f, 0.1f}, {0.8f, 0.7f}}, type);
        for (const f32 x : {-0.5f, 0.f, 0.2f, 0.5f, 0.8f, 1.f, 1.5f}) {
            EXPECT_NEAR(red(curves, x), x - 0.1f, 1e-6f) << "x = " << x;
        }
    }
}

TEST(CurveEvaluationTest, cubicCurvesPassThroughTheirPointsAndKeepCollinearPointsStraight) {
    for (const CurveInterpolation type : CUBIC_TYPES) {
        SCOPED_TRACE(i32(type));
        const Curves bent = onRed({{0.f, 0.1f}, {0.3f, 0.6f}, {0.6f, 0.5f}, {1.f, 0.9f}}, type);
        for (const Vector2& point : bent[CHANNEL_RED].points) {
            EXPECT_NEAR(red(bent, point.x), point.y, 1e-6f);
        }
        // The spacing is uneven (0.25, 0.5, 0.25), so the types weight the neighbouring slopes
        // differently; as every slope is 1, each weighting must still give 1.
        const Curves straight = onRed({{0.f, 0.f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {1.f, 1.f}}, type);
        for (const f32 x : {0.1f, 0.4f, 0.6f, 0.9f}) {
            EXPECT_NEAR(red(straight, x), x, 1e-6f);
        }
    }
}

TEST(CurveEvaluationTest, cubicCurvesContinueStraightWithTheirEndSlopes) {
    constexpr f32 d = 1e-3f;
    for (const CurveInterpolation type : CUBIC_TYPES) {
        SCOPED_TRACE(i32(type));
        const Curves curves = onRed({{0.2f, 0.3f}, {0.5f, 0.9f}, {0.8f, 0.6f}}, type);
        // The slopes are measured just inside the curve, forwards at 0.2 and backwards at 0.8;
        // measured outside, the extension would be checked against itself.
        const f32 startSlope = (red(curves, 0.2f + d) - red(curves, 0.2f)) / d;
        const f32 endSlope = (red(curves, 0.8f) - red(curves, 0.8f - d)) / d;
        for (const f32 distance : {0.1f, 0.5f, 2.f}) {
            // An error in the measured slope is multiplied by the distance, so the tolerance grows
            // with it: 0.0002 at 0.1, 0.004 at 2.
            EXPECT_NEAR(red(curves, 0.2f - distance), 0.3f - distance * startSlope, 2e-3f * distance);
            EXPECT_NEAR(red(curves, 0.8f + distance), 0.6f + distance * endSlope, 2e-3f * distance);
        }
    }
}

// Point 2 has neighbours 1 and 3 at the same x, so the rise between them meets a run of zero and
// its sign picks the infinity: 0.9 - 0.2 gives plus, 0.2 - 0.9 gives minus.
TEST(CurveEvaluationTest, tangentBetweenNeighboursOfEqualXIsInfinite) {
    for (const CurveInterpolation type : CUBIC_TYPES) {
        SCOPED_TRACE(i32(type));
        const Curves rising = onRed({{0.f, 0.f}, {0.5f, 0.2f}, {0.5f, 0.5f}, {0.5f, 0.9f}, {1.f, 1.f}}, type);
        EXPECT_EQ(Vantor::Detail::curveTangent(rising[CHANNEL_RED], 2, 0.5f), INFINITY);
        const Curves falling = onRed({{0.f, 1.f}, {0.5f, 0.9f}, {0.5f, 0.5f}, {0.5f, 0.2f}, {1.f, 0.f}}, type);
        EXPECT_EQ(Vantor::Detail::curveTangent(falling[CHANNEL_RED], 2, 0.5f), -INFINITY);
    }
}

TEST(CurveEvaluationTest, anUnknownInterpolationStops) {
    for (const std::initializer_list<Vector2> points :
         {std::initializer_list<Vector2>{{0.f, 0.f}, {1.f, 1.f}}, {{0.f, 0.f}, {0.5f, 0.7f}, {1.f, 1.f}}}) {
        // Tried with two and with three points, so that a short cut for two points cannot let the
        // unknown type through.
        const Curves curves = onRed(points, CurveInterpolation(4));
        try {
            red(curves, 0.5f);
            // Reached only when `red` has returned, so a missing exception fails the test instead
            // of passing unnoticed.
            ADD_FAILURE() << "no stop";
        } catch (const StopException& stop) {
            EXPECT_EQ(stop.file(), u"CurveEvaluation");
        }
    }
}

} // namespace
