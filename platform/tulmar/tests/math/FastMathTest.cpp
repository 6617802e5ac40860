/*
 * Measures the fast approximations of log2, exp2 and pow against the standard functions in f64,
 * and compares their special cases with std::pow. The accuracy tests scan a range of inputs and
 * keep the worst error in a single variable, so a failure reports one figure and not thousands.
 * They also cover the colour version of powApprox and sincos.
 */
#include "tulmar/math/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tulmar {
namespace {

constexpr f32 INF = std::numeric_limits<f32>::infinity();

/// Walks x over [from, to] in multiplicative steps, so that every binade is visited.
template <typename F> void sweep(const f64 from, const f64 to, const f64 factor, F&& visit) {
    for (f64 x = from; x <= to; x *= factor) {
        visit(f32(x));
    }
}

TEST(FastMath, Log2StaysWithinItsStatedError) {
    f64 worst = 0.0;
    // The sweep starts among the denormals, far below the smallest normal f32 of about 1.2e-38,
    // and ends just under the largest finite value. The factor gives about 990 samples per binade.
    sweep(1e-44, 3e38, 1.0007, [&](const f32 x) {
        const f64 exact = std::log2(f64(x));
        // Near x = 1 the logarithm approaches zero and a purely relative error would blow up, so
        // there the absolute error is measured.
        const f64 error = std::abs(f64(log2Approx(x)) - exact) / std::max(1.0, std::abs(exact));
        worst = std::max(worst, error);
    });
    EXPECT_LT(worst, 3e-7) << "relative to max(1, |log2 x|)";
    EXPECT_EQ(log2Approx(1.f), 0.f);
    EXPECT_EQ(log2Approx(8.f), 3.f);
}

TEST(FastMath, Exp2StaysWithinItsStatedError) {
    f64 worst = 0.0;
    for (f64 x = -125.0; x <= 127.0; x += 0.001) {
        // The reference uses the argument after rounding to f32, so that this rounding is not
        // charged to the approximation.
        const f64 exact = std::exp2(f64(f32(x)));
        worst = std::max(worst, std::abs(f64(exp2Approx(f32(x))) - exact) / exact);
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_EQ(exp2Approx(200.f), INF);
    EXPECT_EQ(exp2Approx(-200.f), 0.f);
}

TEST(FastMath, PowStaysWithinItsStatedError) {
    f64 worst = 0.0;
    for (const f32 y : {0.45454544f, 1.f / 2.2f, 2.2f, 0.5f, 3.f, -1.f, -2.5f, 7.3f, 0.01f}) {
        sweep(1e-6, 1e6, 1.003, [&](const f32 x) {
            const f64 exact = std::pow(f64(x), f64(y));
            // An absolute error in y * log2(x) turns into a relative error of the power, so the
            // bound is claimed for moderate exponents. With x = 1e6 and y = 7.3 the product is
            // about 145, and the sample is skipped.
            if (std::abs(f64(y) * std::log2(f64(x))) < 64.0) {
                worst = std::max(worst, std::abs(f64(powApprox(x, y)) - exact) / exact);
            }
        });
    }
    EXPECT_LT(worst, 2e-5);
}

TEST(FastMath, SpecialCasesAgreeWithStdPow) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        f32 x;
        f32 y;
    };
    const Case cases[] = {
        {2.f, 0.f},   {0.f, 0.f}, {nan, 0.f}, {0.f, 2.f},   {0.f, -2.f},  {-2.f, 3.f}, {-2.f, 2.f},
        {-2.f, 0.5f}, {1.f, INF}, {1.f, nan}, {2.f, INF},   {0.5f, INF},  {2.f, -INF}, {INF, 0.5f},
        {INF, -1.f},  {nan, 1.f}, {2.f, nan}, {-0.5f, INF}, {-8.f, -1.f},
    };
    for (const Case& c : cases) {
        const f32 expected = std::pow(c.x, c.y);
        const f32 actual = powApprox(c.x, c.y);
        // NaN compares unequal to itself, and the difference of two equal infinities is NaN, so
        // neither could pass EXPECT_NEAR.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << c.x << " ^ " << c.y << " = " << actual;
        } else if (std::isinf(expected)) {
            EXPECT_EQ(actual, expected) << c.x << " ^ " << c.y;
        } else {
            // The tolerance is relative. Where the expected result is zero, as for 0 ^ 2, it is
            // zero too and the match must be exact.
            EXPECT_NEAR(actual, expected, std::abs(expected) * 2e-5f) << c.x << " ^ " << c.y;
        }
    }
    const struct {
        f32 x;
        f32 expected;
    } logs[] = {{0.f, -INF}, {INF, INF}};
    for (const auto& c : logs) {
        EXPECT_EQ(log2Approx(c.x), c.expected) << c.x;
    }
    EXPECT_TRUE(std::isnan(log2Approx(-1.f)));
    EXPECT_TRUE(std::isnan(log2Approx(nan)));
}

TEST(FastMath, PowOfAColourKeepsTheFourthLane) {
    const Rgb c = powApprox(Rgb(0.25f, 1.f, 4.f, 0.7f), 0.5f);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 1.f, 1e-5f);
    EXPECT_NEAR(c.b, 2.f, 1e-5f);
    EXPECT_EQ(c.a, 0.7f);
}

TEST(FastMath, SincosMatchesSineAndCosine) {
    for (const f32 angle : {0.f, 1.5707964f, -2.f, 10.f}) {
        f32 s = 0.f, c = 0.f;
        sincos(angle, s, c);
        EXPECT_FLOAT_EQ(s, std::sin(angle));
        EXPECT_FLOAT_EQ(c, std::cos(angle));
    }
}

} // namespace
} // namespace Tulmar
