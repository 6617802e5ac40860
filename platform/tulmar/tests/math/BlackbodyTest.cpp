/*
 * Checks blackbodyColor over the range from 100 K to just under 100000 K, and for inputs that are
 * no usable temperature. The function returns XYZ in the r, g and b lanes with the luminance Y
 * scaled to 1, so the tests compare chromaticity directly or convert to linear sRGB first to judge
 * the hue.
 */
#include "tulmar/math/Blackbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar {
namespace {

/// Linear sRGB of an XYZ colour, divided by its largest component, as the renderer uses it.
Rgb normalizedSrgb(const Rgb& xyz) {
    // Saturated colours can fall outside sRGB and give negative components, which are kept and not
    // clamped.
    const Rgb rgb(3.2406f * xyz.r - 1.5372f * xyz.g - 0.4986f * xyz.b,
                  -0.9689f * xyz.r + 1.8758f * xyz.g + 0.0415f * xyz.b,
                  0.0557f * xyz.r - 0.2040f * xyz.g + 1.0570f * xyz.b);
    return rgb / rgb.maxComponent();
}

TEST(Blackbody, LuminanceIsNormalizedAcrossTheRange) {
    for (const f32 kelvin : {100.f, 798.f, 1000.f, 1800.f, 3200.f, 6500.f, 10000.f, 40000.f, 99000.f, 99999.f}) {
        const Rgb xyz = blackbodyColor(kelvin);
        EXPECT_FLOAT_EQ(xyz.g, 1.f) << kelvin;
        EXPECT_GT(xyz.r, 0.f) << kelvin;
        EXPECT_GT(xyz.b, 0.f) << kelvin;
        EXPECT_EQ(xyz.a, 0.f) << kelvin;
        const Rgb rgb = normalizedSrgb(xyz);
        EXPECT_FLOAT_EQ(rgb.maxComponent(), 1.f) << kelvin;
        EXPECT_GT(rgb.r + rgb.g + rgb.b, 0.f) << kelvin;
    }
}

TEST(Blackbody, ColourRunsFromRedThroughWhiteToBlue) {
    // Chromaticity of a 6500 K black body is close to (0.313, 0.324).
    const Rgb d65 = blackbodyColor(6500.f);
    // Chromaticity is X and Y each divided by X + Y + Z, which cancels the luminance scaling.
    const f32 sum = d65.r + d65.g + d65.b;
    EXPECT_NEAR(d65.r / sum, 0.3135f, 0.004f);
    EXPECT_NEAR(d65.g / sum, 0.3237f, 0.004f);
    const Rgb warm = normalizedSrgb(blackbodyColor(2000.f));
    // After normalization a value of 1 marks the largest component, so this says that red
    // dominates.
    EXPECT_EQ(warm.r, 1.f);
    EXPECT_LT(warm.b, warm.g);
    const Rgb cold = normalizedSrgb(blackbodyColor(20000.f));
    EXPECT_EQ(cold.b, 1.f);
    EXPECT_LT(cold.r, cold.g);
}

TEST(Blackbody, TemperaturesWithoutABodyAreBlack) {
    for (const f32 kelvin : {0.f, -5.f, std::nanf(""), INFINITY}) {
        EXPECT_EQ(blackbodyColor(kelvin), Rgb()) << kelvin;
    }
}

} // namespace
} // namespace Tulmar
