#include "vantor/post/BloomGlare.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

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
    p.threshold = 1.f;
    p.streakCount = 3;
    p.rotation = 10.f;
    p.colorIntensity = 0.f;
    p.size = 40.f;
    return p;
}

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

constexpr SpreadCase SPREADS[] = {{"bloom", 0.5f, 0.f}, {"glare", 0.f, 0.25f}, {"both", 0.5f, 0.25f}};

TEST(BloomGlareTest, BrightPixelSpreadsSymmetricallyWithItsEnergy) {
    for (const SpreadCase& c : SPREADS) {
        SCOPED_TRACE(c.name);
        const BitmapImpl<CompressedRgb> layer = layerOf(singleBrightPixel(101.f), params(c.bloom, c.glare));
        // The light above the threshold times the intensities, within what leaves the image.
        const f32 expected = (c.bloom + c.glare) * 100.f;
        for (i32 channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(total(layer)[channel], expected, 0.02f * expected);
        }
        f32 largestAway = 0.f;
        for (i32 y = 0; y < SIZE; ++y) {
            for (i32 x = 0; x < SIZE; ++x) {
                const CompressedRgb& a = layer(x, y);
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
    EXPECT_NEAR(bloom(CENTRE + 4, CENTRE).r, bloom(CENTRE, CENTRE - 4).r, 1e-4f);

    BloomGlareParams streak = params(0.f, 1.f);
    streak.streakCount = 1;
    streak.rotation = 90.f;
    streak.streakBlur = 0.f;
    const BitmapImpl<CompressedRgb> vertical = layerOf(singleBrightPixel(101.f), streak);
    EXPECT_GT(vertical(CENTRE, CENTRE - 5).r, 0.1f);
    EXPECT_NEAR(vertical(CENTRE + 5, CENTRE).r, 0.f, 1e-6f);
}

TEST(BloomGlareTest, NothingSpreadsWithoutIntensityOrLightAboveTheThreshold) {
    BitmapImpl<CompressedRgb> dim(8, 8, CompressedRgb(0.9f, 0.5f, 1.f));
    const std::pair<BitmapImpl<CompressedRgb>, BloomGlareParams> cases[] = {
        {singleBrightPixel(101.f), params(0.f, 0.f)},
        {dim, params(1.f, 1.f)},
    };
    for (const auto& [image, p] : cases) {
        const BitmapImpl<CompressedRgb> layer = layerOf(image, p);
        for (const CompressedRgb& pixel : layer.pixels()) {
            ASSERT_EQ(pixel, CompressedRgb());
        }
    }
}

TEST(BloomGlareTest, ThreadsGiveTheSamePixelsAndProgressCountsEveryStep) {
    BitmapImpl<CompressedRgb> image = singleBrightPixel(50.f);
    image(3, 7) = CompressedRgb(0.f, 20.f, 4.f);
    BloomGlareParams p = params(0.3f, 0.4f);
    p.colorIntensity = 0.8f;
    p.streakCount = 4;
    EXPECT_EQ(layerOf(image, p), layerOf(image, p, ImageOperatorsFlag::MULTITHREADED));

    Stack<f32> reported;
    BloomGlareProgress progress;
    progress.callback = makeShared<Function<void(f32)>>([&reported](const f32 f) { reported.push(f); });
    progress.total = getBloomGlareTotalSteps(p, CameraData());
    computeBloomAndGlare({}, image, p, CameraData(), progress);
    EXPECT_EQ(progress.done, progress.total);
    ASSERT_EQ(reported.size(), i32(progress.total));
    EXPECT_EQ(reported.back(), 1.f);
}

} // namespace
