/*
 * Runs the bloom and glare operator on small images, mostly one bright pixel on black, and checks
 * the layer of spread light it leaves behind. The operator replaces the image it is given with
 * that layer, so layerOf() works on a copy and the tests see spread light only. Energy, symmetry
 * and shape are compared with values that follow from the threshold of 1 and the two intensities.
 * Other tests cover extreme settings, threads and the count of progress steps.
 */
#include "vantor/post/BloomGlare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Odd, so that there is a true middle pixel: 41 / 2 = 20, and mirroring by SIZE - 1 - x maps 20
// onto itself.
constexpr i32 SIZE = 41;
constexpr i32 CENTRE = SIZE / 2;

/// A black image with one pixel of `value` in the centre.
BitmapImpl<CompressedRgb> singleBrightPixel(const f32 value) {
    BitmapImpl<CompressedRgb> image(SIZE, SIZE);
    image(CENTRE, CENTRE) = CompressedRgb(value, value, value);
    return image;
}

BloomGlareParams params(const f32 bloom, const f32 glare) {
    BloomGlareParams p;
    p.enabled = true;
    p.bloomIntensity = bloom;
    p.glareIntensity = glare;
    // A pixel of 101 has 100 left above this threshold, the number the energy checks build on.
    p.threshold = 1.f;
    p.streakCount = 3;
    p.rotation = 10.f;
    // Without colouring, the three channels of a grey light can be held to the same sum.
    p.colorIntensity = 0.f;
    p.size = 40.f;
    return p;
}

// Takes the image by value because the operator overwrites it; the caller's image stays as it was
// and can be used again.
BitmapImpl<CompressedRgb> layerOf(BitmapImpl<CompressedRgb> image, const BloomGlareParams& p,
                                  const ImageOperatorsFlags flags = {}) {
    BloomGlareProgress progress;
    computeBloomAndGlare(flags, image, p, CameraData(), progress);
    return image;
}

CompressedRgb total(const BitmapImpl<CompressedRgb>& image) {
    CompressedRgb sum;
    for (const CompressedRgb& pixel : image.pixels()) {
        for (i32 c = 0; c < 3; ++c) {
            sum[c] += pixel[c];
        }
    }
    return sum;
}

struct SpreadCase {
    const char* name;
    f32 bloom;
    f32 glare;
};

// With 100 above the threshold these spread 50, 25 and 75 in each channel.
constexpr SpreadCase SPREADS[] = {{"bloom", 0.5f, 0.f}, {"glare", 0.f, 0.25f}, {"both", 0.5f, 0.25f}};

TEST(BloomGlareTest, BrightPixelSpreadsSymmetricallyWithItsEnergy) {
    for (const SpreadCase& c : SPREADS) {
        SCOPED_TRACE(c.name);
        const BitmapImpl<CompressedRgb> layer = layerOf(singleBrightPixel(101.f), params(c.bloom, c.glare));
        // The light above the threshold times the intensities, within what leaves the image.
        const f32 expected = (c.bloom + c.glare) * 100.f;
        for (i32 channel = 0; channel < 3; ++channel) {
            // The tolerance is relative: for "both", 75 ± 1.5.
            EXPECT_NEAR(total(layer)[channel], expected, 0.02f * expected);
        }
        f32 largestAway = 0.f;
        for (i32 y = 0; y < SIZE; ++y) {
            for (i32 x = 0; x < SIZE; ++x) {
                const CompressedRgb& a = layer(x, y);
                // The point opposite through the centre. Streaks run both ways from the light, so
                // this symmetry holds at a rotation of 10 degrees too, where a left-right mirror
                // would not.
                const CompressedRgb& b = layer(SIZE - 1 - x, SIZE - 1 - y);
                EXPECT_NEAR(a.r, b.r, 1e-4f) << x << ", " << y;
                if (x != CENTRE || y != CENTRE) {
                    largestAway = std::max(largestAway, a.r);
                }
            }
        }
        // It really spread: light reached other pixels, and the centre keeps the most.
        EXPECT_GT(largestAway, 0.f);
        EXPECT_GE(layer(CENTRE, CENTRE).r, largestAway);
    }
}

TEST(BloomGlareTest, BloomIsRoundAndStreaksFollowTheRotation) {
    const BitmapImpl<CompressedRgb> bloom = layerOf(singleBrightPixel(101.f), params(1.f, 0.f));
    // Four pixels to the right against four upwards, a quarter turn apart.
    EXPECT_NEAR(bloom(CENTRE + 4, CENTRE).r, bloom(CENTRE, CENTRE - 4).r, 1e-4f);

    BloomGlareParams streak = params(0.f, 1.f);
    streak.streakCount = 1;
    streak.rotation = 90.f;
    // Without blur the upright streak stays narrow, so the pixel five to the side gets no light.
    streak.streakBlur = 0.f;
    const BitmapImpl<CompressedRgb> vertical = layerOf(singleBrightPixel(101.f), streak);
    EXPECT_GT(vertical(CENTRE, CENTRE - 5).r, 0.1f);
    EXPECT_NEAR(vertical(CENTRE + 5, CENTRE).r, 0.f, 1e-6f);
}

TEST(BloomGlareTest, WideBloomHaloIsRoundNotSquare) {
    // A reach well beyond the tapped blurs (sigma about 11 pixels): out to three sigma the halo must fall off with
    // the distance alone, so points as far from the light along an axis and off it (whole-numbered Pythagorean
    // offsets) receive the same light.
    constexpr i32 WIDE = 161;
    constexpr i32 MIDDLE = WIDE / 2;
    BitmapImpl<CompressedRgb> image(WIDE, WIDE);
    image(MIDDLE, MIDDLE) = CompressedRgb(1001.f, 1001.f, 1001.f);
    BloomGlareParams p = params(1.f, 0.f);
    p.size = 40.f;
    const BitmapImpl<CompressedRgb> bloom = layerOf(image, p);
    struct Offsets {
        i32 axis;
        i32 dx;
        i32 dy;
    };
    // Each offset is as long as its axis distance, for example √(6² + 8²) = 10. The largest, 30,
    // stays well within the 80 pixels between the light and the border.
    for (const Offsets& o : {Offsets{10, 6, 8}, Offsets{20, 12, 16}, Offsets{30, 18, 24}}) {
        SCOPED_TRACE(o.axis);
        const f32 onAxis = bloom(MIDDLE + o.axis, MIDDLE).r;
        // Must hold before the division below.
        ASSERT_GT(onAxis, 0.f);
        // Compared as a ratio, since the halo is far weaker at 30 pixels than at 10 and one
        // absolute tolerance would not suit both.
        EXPECT_NEAR(bloom(MIDDLE + o.dx, MIDDLE - o.dy).r / onAxis, 1.f, 0.03f);
    }
}

TEST(BloomGlareTest, TheLegacyEffectKeepsItsSizeAndTheCustomApertureShapesTheGlare) {
    const auto layer = [](const std::function<void(BloomGlareParams&)>& change) {
        BloomGlareParams p = params(0.5f, 0.5f);
        p.streakBlur = 0.f;
        p.size = 20.f;
        // Applied last, so a change can override any of the settings above it.
        change(p);
        return layerOf(singleBrightPixel(101.f), p);
    };
    const BitmapImpl<CompressedRgb> advanced = layer([](BloomGlareParams&) {});
    // The legacy effect has no size setting and no aperture of its own.
    EXPECT_NE(layer([](BloomGlareParams& p) { p.size = 60.f; }), advanced);
    // Equal to the layer of size 20 although 60 is set: the legacy effect works as if the size
    // were 20.
    EXPECT_EQ(layer([](BloomGlareParams& p) { p.legacy = true, p.size = 60.f; }), advanced);
    EXPECT_EQ(layer([](BloomGlareParams& p) { p.legacy = true, p.customAperture = true, p.apertureBlades = true; }),
              advanced);

    // Six blades turned by 0 degrees: three lines of spikes across the edges, the first upright, whatever the
    // streak settings say; five blades make ten spikes, one of them along each blade's normal.
    struct Case {
        const char* what;
        i32 sides;
        f32 degrees;
        // The first offset must be lit, the second dark. Six blades have normals 60 degrees apart,
        // so a point to the side lies 30 degrees from the nearest spike. Five blades give a spike
        // every 36 degrees, which leaves the side 18 degrees from its neighbours at 72 and 108.
        i32 upX;
        i32 upY;
        i32 offX;
        i32 offY;
    };
    for (const Case& c : {Case{"six", 6, 0.f, 0, -8, 8, 0}, Case{"six turned", 6, 90.f, 8, 0, 0, -8},
                          Case{"five", 5, 0.f, 0, -8, 8, 0}}) {
        SCOPED_TRACE(c.what);
        const BitmapImpl<CompressedRgb> shaped = layer([&c](BloomGlareParams& p) {
            p.bloomIntensity = 0.f;
            // If these two settings still counted, a single streak at 0 degrees would run sideways
            // and light the offset that has to be dark in the unturned cases.
            p.streakCount = 1;
            p.rotation = 0.f;
            p.customAperture = true;
            p.apertureBlades = true;
            p.apertureSides = c.sides;
            p.apertureRotation = c.degrees;
        });
        EXPECT_GT(shaped(CENTRE + c.upX, CENTRE + c.upY).r, 1e-3f);
        EXPECT_NEAR(shaped(CENTRE + c.offX, CENTRE + c.offY).r, 0.f, 1e-4f);
    }

    // Without blades the aperture is round: the glare spreads evenly around.
    const BitmapImpl<CompressedRgb> round = layer([](BloomGlareParams& p) {
        p.bloomIntensity = 0.f;
        p.customAperture = true;
        p.size = 100.f;
    });
    EXPECT_GT(round(CENTRE + 5, CENTRE).r, 0.f);
    // The offset (3, -4) is 5 pixels away, like (5, 0), so a round glare gives both the same light
    // within 5 percent.
    EXPECT_NEAR(round(CENTRE + 3, CENTRE - 4).r, round(CENTRE + 5, CENTRE).r, 0.05f * round(CENTRE + 5, CENTRE).r);
}

TEST(BloomGlareTest, NothingSpreadsWithoutIntensityOrLightAboveTheThreshold) {
    // The brightest channel sits exactly at the threshold of 1, which must not count as above it.
    BitmapImpl<CompressedRgb> dim(8, 8, CompressedRgb(0.9f, 0.5f, 1.f));
    const std::pair<BitmapImpl<CompressedRgb>, BloomGlareParams> cases[] = {
        {singleBrightPixel(101.f), params(0.f, 0.f)},
        {dim, params(1.f, 1.f)},
    };
    for (const auto& [image, p] : cases) {
        const BitmapImpl<CompressedRgb> layer = layerOf(image, p);
        for (const CompressedRgb& pixel : layer.pixels()) {
            // Exact equality: the layer must be black, with no trace left of the source image
            // either.
            ASSERT_EQ(pixel, CompressedRgb());
        }
    }
}

TEST(BloomGlareTest, AnyParameterValueGivesAFiniteLayerWithoutEndlessWork) {
    // Settings can come from a file: sizes far beyond the reach of the image once made the streaks take millions of
    // taps a pixel, and values beyond the integers overflowed the tap counts.
    constexpr f32 INF = std::numeric_limits<f32>::infinity();
    // The plain name NAN is taken by a macro of <cmath>.
    constexpr f32 NAN_VALUE = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(BloomGlareParams&)> change;
    };
    const Case cases[] = {
        {"size 1e6", [](BloomGlareParams& p) { p.size = 1e6f; }},
        {"size 1e30", [](BloomGlareParams& p) { p.size = 1e30f; }},
        {"size inf", [](BloomGlareParams& p) { p.size = INF; }},
        {"size -inf", [](BloomGlareParams& p) { p.size = -INF; }},
        {"size nan", [](BloomGlareParams& p) { p.size = NAN_VALUE; }},
        {"streak blur 1e30", [](BloomGlareParams& p) { p.streakBlur = 1e30f; }},
        {"streak blur nan", [](BloomGlareParams& p) { p.streakBlur = NAN_VALUE; }},
        {"streak blur -1", [](BloomGlareParams& p) { p.streakBlur = -1.f; }},
        {"rotation 1e30", [](BloomGlareParams& p) { p.rotation = 1e30f; }},
        {"rotation inf", [](BloomGlareParams& p) { p.rotation = INF; }},
        {"rotation nan", [](BloomGlareParams& p) { p.rotation = NAN_VALUE; }},
        {"colour shift nan", [](BloomGlareParams& p) { p.colorShift = NAN_VALUE; }},
        {"colour shift 1e30", [](BloomGlareParams& p) { p.colorShift = 1e30f; }},
        {"colour intensity 1e30", [](BloomGlareParams& p) { p.colorIntensity = 1e30f; }},
        {"colour intensity nan", [](BloomGlareParams& p) { p.colorIntensity = NAN_VALUE; }},
        {"streaks max", [](BloomGlareParams& p) { p.streakCount = std::numeric_limits<i32>::max(); }},
        {"streaks min", [](BloomGlareParams& p) { p.streakCount = std::numeric_limits<i32>::min(); }},
        {"threshold nan", [](BloomGlareParams& p) { p.threshold = NAN_VALUE; }},
        {"threshold -inf", [](BloomGlareParams& p) { p.threshold = -INF; }},
        {"intensities nan", [](BloomGlareParams& p) { p.bloomIntensity = p.glareIntensity = NAN_VALUE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BloomGlareParams p = params(0.5f, 0.25f);
        // Colouring has to be on, or the colour shift cases would have nothing to act on.
        p.colorIntensity = 0.5f;
        c.change(p);
        const BitmapImpl<CompressedRgb> layer = layerOf(singleBrightPixel(101.f), p, ImageOperatorsFlag::MULTITHREADED);
        for (const CompressedRgb& pixel : layer.pixels()) {
            for (i32 channel = 0; channel < 3; ++channel) {
                // Needed besides the next check, which positive infinity would pass.
                ASSERT_TRUE(std::isfinite(pixel[channel]));
                // Leaves room for rounding only. Larger negative values could cancel out in the
                // sums below and hide too much light elsewhere.
                ASSERT_GE(pixel[channel], -1e-5f);
            }
        }
        // The light spreads, never grows: at most the light above the threshold times the intensities.
        for (i32 channel = 0; channel < 3; ++channel) {
            // The limit is 150, twice the 75 that intensities of 0.5 and 0.25 give, so a single
            // coloured channel may exceed its even share.
            EXPECT_LE(total(layer)[channel], 2.f * 0.75f * 100.f);
        }
    }
}

TEST(BloomGlareTest, ThreadsGiveTheSamePixelsAndProgressCountsEveryStep) {
    BitmapImpl<CompressedRgb> image = singleBrightPixel(50.f);
    // A second light, off the centre and different in each channel, so that swapped rows, columns
    // or channels can't go unnoticed as they would with one grey pixel in the middle.
    image(3, 7) = CompressedRgb(0.f, 20.f, 4.f);
    BloomGlareParams p = params(0.3f, 0.4f);
    p.colorIntensity = 0.8f;
    p.streakCount = 4;
    // Exact equality, so splitting the work must not change the arithmetic of a single pixel.
    EXPECT_EQ(layerOf(image, p), layerOf(image, p, ImageOperatorsFlag::MULTITHREADED));

    Stack<f32> reported;
    BloomGlareProgress progress;
    // The callback holds a reference to the list, which is declared before the progress and so
    // outlives it.
    progress.callback = makeShared<Function<void(f32)>>([&reported](const f32 f) { reported.push(f); });
    // Has to be set before the run and from the same parameters and camera, as the reported
    // fractions are measured against it.
    progress.total = getBloomGlareTotalSteps(p, CameraData());
    // Runs without the multithreading flag, as the callback appends to a list that has no lock. It
    // also overwrites the image, so the comparison above has to come first.
    computeBloomAndGlare({}, image, p, CameraData(), progress);
    EXPECT_EQ(progress.done, progress.total);
    // One report for each step, and the last one must be exactly 1.
    ASSERT_EQ(reported.size(), i32(progress.total));
    EXPECT_EQ(reported.back(), 1.f);
}

} // namespace
