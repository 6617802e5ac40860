/*
 * Checks the order in which Curves applies its master and channel curves, that a default object
 * changes nothing, and that its shared counter records the calls.
 */
#include "tintlib/Curves.h"

#include <gtest/gtest.h>

namespace Tulmar {
namespace {

void expectRgb(const Rgb& actual, const Rgb& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(CurvesTest, MasterCurveComesBeforeTheChannelCurves) {
    const Vector2 halve[] = {{0.f, 0.f}, {1.f, 0.5f}};
    const Vector2 invert[] = {{0.f, 1.f}, {1.f, 0.f}};
    ColorCurve curves;
    curves[ColorCurve::MASTER] = Curve(halve, CurveInterpolation::LINEAR_SPLINES);
    curves[ColorCurve::RED] = Curve(invert, CurveInterpolation::LINEAR_SPLINES);
    const Curves mapping(curves);
    // Red goes 0.4 to 0.2 by the master curve and then to 0.8 by inversion; the reverse order
    // would give 0.3. Alpha is left alone.
    expectRgb(mapping.map(Rgb(0.4f, 0.4f, 0.8f, 0.3f)), Rgb(0.8f, 0.2f, 0.4f, 0.3f));
    expectRgb(Curves().map(Rgb(0.1f, 0.2f, 0.3f, 0.4f)), Rgb(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(CurvesTest, CountsItsMappingsForCallersTests) {
    // The counter spans all objects, so the test compares differences.
    const u64 before = Curves::mapCount();
    const Curves mapping;
    mapping.map(Rgb());
    mapping.map(Rgb());
    EXPECT_EQ(Curves::mapCount() - before, 2u);
}

} // namespace
} // namespace Tulmar
