/*
 * Checks how ColorGradient orders its stops and reads colours between them. Colours are HSV
 * triples kept in the lanes of an Rgb, so r is the hue in degrees, and getColorAt returns HSV as
 * well. Lookups blend the two neighbouring stops linearly and hold the end colours outside them.
 */
#include "tulmar/math/ColorGradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar {
namespace {

TEST(ColorGradient, StopsStaySortedByPosition) {
    ColorGradient gradient;
    // The stops are added out of order and with one position repeated, so that both sorting and
    // the handling of ties are exercised.
    gradient.addStop({60, 1, 1}, 1.f);
    gradient.addStop({0, 1, 1}, 0.f);
    gradient.addStop({30, 0, 1}, 0.5f);
    gradient.addStop({90, 0, 1}, 0.5f);
    ASSERT_EQ(gradient.stops().size(), 4);
    const f32 positions[] = {0.f, 0.5f, 0.5f, 1.f};
    for (i32 i = 0; i < 4; ++i) {
        EXPECT_EQ(gradient.stops()[i].position, positions[i]);
    }
    EXPECT_EQ(gradient.stops()[1].hsv.r, 30.f) << "a stop at an existing position goes after it";
    EXPECT_EQ(gradient.stops()[2].hsv.r, 90.f);
}

TEST(ColorGradient, LookupInterpolatesHsvAndClampsAtTheEnds) {
    ColorGradient gradient; // red to yellow, then grey
    gradient.addStop({0, 1, 1}, 0.f);
    gradient.addStop({60, 1, 1}, 0.5f);
    gradient.addStop({60, 0, 0.5f}, 1.f);
    struct Case {
        f32 position;
        Rgb hsv;
    };
    // Position 0.25 lies halfway between the first two stops, giving hue 30. Position 0.75 lies
    // halfway between the last two, giving saturation (1 + 0) / 2 = 0.5 and value (1 + 0.5) / 2 =
    // 0.75.
    const Case cases[] = {
        {-1.f, {0, 1, 1}},          {0.f, {0, 1, 1}},     {0.25f, {30, 1, 1}},  {0.5f, {60, 1, 1}},
        {0.75f, {60, 0.5f, 0.75f}}, {1.f, {60, 0, 0.5f}}, {7.f, {60, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        const Rgb hsv = gradient.getColorAt(c.position);
        // Hue runs to 60 here while the other lanes stay within 1, hence the looser tolerance.
        EXPECT_NEAR(hsv.r, c.hsv.r, 1e-4f) << c.position;
        EXPECT_NEAR(hsv.g, c.hsv.g, 1e-6f) << c.position;
        EXPECT_NEAR(hsv.b, c.hsv.b, 1e-6f) << c.position;
    }
}

TEST(ColorGradient, DegenerateGradients) {
    EXPECT_EQ(ColorGradient().getColorAt(0.5f), Rgb());
    ColorGradient single;
    single.addStop({120, 0.5f, 0.25f}, 0.3f);
    EXPECT_EQ(single.getColorAt(0.f), Rgb(120, 0.5f, 0.25f));
    EXPECT_EQ(single.getColorAt(1.f), Rgb(120, 0.5f, 0.25f));
    ColorGradient step; // two stops at one position: a hard edge, never a division by zero
    step.addStop({0, 0, 0}, 0.5f);
    step.addStop({0, 0, 1}, 0.5f);
    EXPECT_EQ(step.getColorAt(0.49f).b, 0.f);
    // At the shared position the later stop wins, so the order in which equal stops were added
    // decides the colour on each side of the edge.
    EXPECT_EQ(step.getColorAt(0.5f).b, 1.f);
    EXPECT_EQ(step.getColorAt(std::nanf("")), Rgb(0, 0, 0)) << "NaN reads the first stop";
}

} // namespace
} // namespace Tulmar
