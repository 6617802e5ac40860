/*
 * Runs the sharpen and blur filter over small synthetic bitmaps and checks properties of the
 * result instead of stored reference images. A helper builds a configured filter, `apply` changes
 * a bitmap in place, and `getWindowRadius` tells how many extra pixels around a region the filter
 * needs. The last tests tie these together: a region cut out with that margin by `getSubBitmap`,
 * filtered and trimmed must equal the same region of the whole filtered image.
 */
#include "vantor/post/Sharpening.h"

#include "vantor/post/Blur.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr Rgb DARK(0.2f, 0.2f, 0.2f, 1.f);
constexpr Rgb BRIGHT(0.8f, 0.8f, 0.8f, 1.f);

/// Dark left of column `edge`, bright from it on.
BitmapImpl<Rgb> stepEdge(const i32 width, const i32 height, const i32 edge) {
    BitmapImpl<Rgb> image(width, height);
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            image(x, y) = x < edge ? DARK : BRIGHT;
        }
    }
    return image;
}

// The filter is enabled with these values. An amount of 0 leaves out the sharpening and a blur
// radius of 0 the blur, so a test can look at one half alone.
Sharpening filter(const f32 amount, const f32 sharpenRadius, const f32 blurRadius) {
    Sharpening sharpening;
    sharpening.initialize(true, amount, sharpenRadius, blurRadius, 1.f);
    return sharpening;
}

TEST(SharpeningTest, ConstantImageStaysConstant) {
    const Rgb value(0.3f, 0.6f, 0.9f, 0.5f);
    // Sharpening alone, blur alone and both together. On equal pixels a kernel whose weights do
    // not sum to 1, or a border that mixes in black, would shift the values.
    for (const Sharpening& sharpening : {filter(1.f, 2.f, 0.f), filter(0.f, 0.f, 1.5f), filter(0.7f, 1.f, 1.f)}) {
        BitmapImpl<Rgb> image(13, 9, value);
        sharpening.apply(ImageOperatorsFlag::MULTITHREADED, image, 1, true);
        for (const Rgb& pixel : image.pixels()) {
            EXPECT_NEAR(pixel.r, value.r, 1e-5f);
            EXPECT_NEAR(pixel.g, value.g, 1e-5f);
            EXPECT_NEAR(pixel.b, value.b, 1e-5f);
            EXPECT_NEAR(pixel.a, value.a, 1e-5f);
        }
    }
}

TEST(SharpeningTest, StepEdgeSharpensAndBlurs) {
    BitmapImpl<Rgb> sharpened = stepEdge(20, 3, 10);
    // Radius 1 reaches 3 pixels, so columns 0 and 19 lie outside the reach of the edge between
    // columns 9 and 10. Row 1 is the middle row.
    filter(1.f, 1.f, 0.f).apply({}, sharpened, 1, false);
    // Overshoot on both sides of the edge; far from it nothing changes.
    EXPECT_GT(sharpened(10, 1).r, BRIGHT.r + 0.05f);
    EXPECT_LT(sharpened(9, 1).r, DARK.r - 0.05f);
    EXPECT_NEAR(sharpened(0, 1).r, DARK.r, 1e-5f);
    EXPECT_NEAR(sharpened(19, 1).r, BRIGHT.r, 1e-5f);
    // Compared exactly: the overshoot of the colours must not show in the alpha.
    EXPECT_EQ(sharpened(10, 1).a, 1.f);

    BitmapImpl<Rgb> blurred = stepEdge(20, 3, 10);
    filter(0.f, 0.f, 1.f).apply({}, blurred, 1, false);
    EXPECT_GT(blurred(9, 1).r, DARK.r + 0.05f);
    EXPECT_LT(blurred(10, 1).r, BRIGHT.r - 0.05f);
    // A blur may only soften the step, so brightness never falls from left to right. Overshoot
    // like that of the sharpening would break this.
    for (i32 x = 1; x < 20; ++x) {
        EXPECT_GE(blurred(x, 1).r, blurred(x - 1, 1).r);
    }
}

TEST(SharpeningTest, SamplingFactorNarrowsTheFilter) {
    // At factor 2 a radius of 2 image pixels is 1 bitmap pixel: the same as factor 1 with radius 1.
    BitmapImpl<Rgb> coarse = stepEdge(20, 3, 10);
    BitmapImpl<Rgb> fine = stepEdge(20, 3, 10);
    filter(1.f, 2.f, 0.f).apply({}, coarse, 2, false);
    filter(1.f, 1.f, 0.f).apply({}, fine, 1, false);
    EXPECT_EQ(coarse, fine);
}

TEST(SharpeningTest, WindowRadius) {
    Sharpening disabled;
    disabled.initialize(false, 1.f, 2.f, 2.f, 1.f);
    // Filter, image size, sampling factor and expected radius. The radius is counted in image
    // pixels, not in bitmap pixels.
    const std::tuple<Sharpening, Pixel, i32, i32> cases[] = {
        {disabled, {100, 100}, 1, 0},
        {filter(0.f, 2.f, 0.f), {100, 100}, 1, 0},   // no amount, no blur: nothing to do
        {filter(1.f, 0.5f, 0.f), {100, 100}, 1, 2},  // ceil(3 * 0.5)
        {filter(1.f, 0.5f, 1.f), {100, 100}, 1, 5},  // the two reaches add up: ceil(4.5)
        {filter(1.f, 0.5f, 1.f), {100, 100}, 2, 6},  // a multiple of the factor
        {filter(1.f, 0.5f, 0.5f), {100, 100}, 1, 4}, // each kernel's reach rounds up on its own
        {filter(1.f, 50.f, 0.f), {30, 20}, 1, 30},   // never wider than the image
        // Radii no setting allows, as a damaged file could give them, must not overflow the conversion.
        {filter(1.f, 1e9f, 1e30f), {30, 20}, 1, 30},
        {filter(1.f, INFINITY, 0.f), {30, 20}, 2, 30},
        {filter(NAN, NAN, NAN), {30, 20}, 1, 0},
    };
    for (const auto& [sharpening, size, sampling, expected] : cases) {
        EXPECT_EQ(sharpening.getWindowRadius(size, sampling), expected) << sampling;
    }
    // A disabled filter must leave the bitmap exactly as it was, in line with its window radius of
    // 0.
    BitmapImpl<Rgb> image = stepEdge(6, 2, 3);
    const BitmapImpl<Rgb> original = image;
    disabled.apply({}, image, 1, false);
    EXPECT_EQ(image, original);
}

TEST(SharpeningTest, AnyRadiusFiltersWithABoundedKernel) {
    for (const f32 radius : {1e9f, 1e30f, INFINITY}) {
        BitmapImpl<Rgb> image = stepEdge(8, 2, 4);
        filter(1.f, radius, radius).apply({}, image, 1, false);
        // Held to the image's size, the kernels stay small and the result finite.
        for (const Rgb& pixel : image.pixels()) {
            EXPECT_TRUE(std::isfinite(pixel.r)) << radius;
        }
    }
    // A kernel has one centre weight and the same number on each side, hence 2 * radius + 1
    // entries. NaN falls back to radius 0, a single weight.
    EXPECT_EQ(Detail::gaussianKernel(1e30f).size(), 2 * Detail::MAX_KERNEL_RADIUS + 1);
    EXPECT_EQ(Detail::gaussianKernel(NAN).size(), 1);
}

TEST(SharpeningTest, WindowRadiusIsEnoughToFilterARegionAlone) {
    BitmapImpl<Rgb> image(40, 30);
    for (i32 y = 0; y < 30; ++y) {
        for (i32 x = 0; x < 40; ++x) {
            // Each channel jumps between neighbouring pixels, so a margin that is one pixel too
            // small changes the result visibly. A smooth image could hide it.
            image(x, y) = Rgb(f32((x * 7 + y * 13) % 11), f32((x * x + y) % 5), f32(x > y ? 1 : 0));
        }
    }
    const Sharpening sharpening = filter(0.8f, 0.5f, 0.5f);
    BitmapImpl<Rgb> whole = image;
    sharpening.apply({}, whole, 1, false);
    const Bucket region{15, 10, 25, 20};
    // Both kernels reach ceil(3 * 0.5) = 2 pixels, so r is 4 and the widened region spans x 11 to
    // 29 and y 6 to 24. It must stay inside the 40 x 30 image: `getSubBitmap` clips at the border,
    // and the offset (r, r) of the cut below would then be wrong.
    const i32 r = sharpening.getWindowRadius(image.size(), 1);
    BitmapImpl<Rgb> widened = getSubBitmap({}, image, {region.x0 - r, region.y0 - r, region.x1 + r, region.y1 + r});
    sharpening.apply({}, widened, 1, false);
    const BitmapImpl<Rgb> cut = getSubBitmap({}, widened, {r, r, r + region.width(), r + region.height()});
    const BitmapImpl<Rgb> expected = getSubBitmap({}, whole, region);
    for (i32 i = 0; i < cut.pixels().size(); ++i) {
        for (i32 c = 0; c < 3; ++c) {
            ASSERT_NEAR(cut.pixels()[i][c], expected.pixels()[i][c], 1e-5f) << i;
        }
    }
}

TEST(SharpeningTest, SubBitmapCutsTheRegion) {
    BitmapImpl<Rgb> image(5, 4);
    for (i32 y = 0; y < 4; ++y) {
        for (i32 x = 0; x < 5; ++x) {
            image(x, y) = Rgb(f32(x), f32(y), 0.f);
        }
    }
    // The end coordinates are exclusive: x 1 to 4 gives 3 columns, y 2 to 4 gives 2 rows, and the
    // last pixel (2, 1) comes from (3, 3) of the source.
    const BitmapImpl<Rgb> part = getSubBitmap(ImageOperatorsFlag::MULTITHREADED, image, {1, 2, 4, 4});
    ASSERT_EQ(part.size(), Pixel(3, 2));
    EXPECT_EQ(part(0, 0), Rgb(1.f, 2.f, 0.f));
    EXPECT_EQ(part(2, 1), Rgb(3.f, 3.f, 0.f));
    // Clipped to the 5 x 4 image, the region keeps columns 3 and 4 and row 3.
    EXPECT_EQ(getSubBitmap({}, image, {3, 3, 9, 9}).size(), Pixel(2, 1));
}

} // namespace
