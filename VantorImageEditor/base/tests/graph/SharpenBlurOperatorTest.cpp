/*
 * Checks that sharpening and blurring one region gives the same pixels as filtering the whole
 * image and cutting the region out. The operator reads from a memory image through the load
 * operator and takes its amounts from the settings. The reference uses the sharpening code
 * directly on a sampled copy of the whole image. A filtered pixel depends on its neighbours, so a
 * region must be computed with a margin around it and cut back to its own size.
 */
#include "base/pipeline/SharpenBlurOperator.h"
#include "GraphTestSupport.h"
#include "base/pipeline/OperatorUtils.h"
#include "vantor/post/Sharpening.h"

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::MemorySource;
using Testing::syntheticImage;

constexpr i32 SHARPEN_AMOUNT = 379;
constexpr i32 SHARPEN_RADIUS = 380;
constexpr i32 BLUR_RADIUS = 382;
constexpr i32 ENABLED = 383;

const ElementInfo BEAUTY{u"", ElementInfo::RGB, 0};
const ElementInfo OWN_POST{u"Own", ElementInfo::RGB, ElementInfo::OTHER_POST};
constexpr i32 W = 24;
constexpr i32 H = 18;

class SharpenBlurOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.show(syntheticImage({BEAUTY, OWN_POST}, W, H));
        // Marks the element as having its own post-processing, which makes the filter pass it
        // through even when enabled.
        source.load.setElementFlags(ElementInfo::OTHER_POST, {OWN_POST.name});
        filter.setInput(0, &source.load);
        filter.setSettings(&settings);
    }
    // The amount 0.8 and the radii 1.5 and 1 must stay equal to the numbers in wholeFiltered(), or
    // the reference describes another filter.
    void enable() {
        settings.setValue(ENABLED, Property(true));
        settings.setValue(SHARPEN_AMOUNT, Property(0.8f));
        settings.setValue(SHARPEN_RADIUS, Property(1.5f));
        settings.setValue(BLUR_RADIUS, Property(1.f));
    }
    /// The whole image from `origin` on, sampled and filtered at once: the reference every region on the same
    /// sampling grid must agree with.
    ColorBitmap wholeFiltered(const i32 sampling, const Pixel& origin = Pixel(0, 0)) {
        Sharpening sharpening;
        sharpening.initialize(true, 0.8f, 1.5f, 1.f, 1.f);
        // Starting at the origin puts the samples on the same grid as the region's: with origin 1
        // and factor 2 they are taken at 1, 3, 5 and so on.
        ColorBitmap whole = *source.load.computeColor(u"", {origin.x, origin.y, W, H}, f32(sampling), {});
        sharpening.apply({}, whole, sampling, false);
        return whole;
    }

    Settings settings;
    MemorySource source{settings};
    SharpenBlurOperator filter;
};

TEST_F(SharpenBlurOperatorTest, DisabledOrOwnPostProcessingPassesTheInput) {
    const Bucket region{3, 2, 11, 9};
    EXPECT_EQ(filter.computeColor(u"", region, 1.f, {}), source.load.computeColor(u"", region, 1.f, {}));
    enable();
    EXPECT_EQ(filter.computeColor(OWN_POST.name, region, 1.f, {}),
              source.load.computeColor(OWN_POST.name, region, 1.f, {}));
    // Shows that the filter does change an ordinary element, without which the two equalities
    // above would prove little.
    EXPECT_NE(filter.computeColor(u"", region, 1.f, {}), source.load.computeColor(u"", region, 1.f, {}));
}

TEST_F(SharpenBlurOperatorTest, RegionsAgreeWithTheWholeImageFilteredAtOnce) {
    enable();
    struct Case {
        Bucket region;
        i32 sampling;
    };
    // Interior, every border and corner, and the whole image; at factor 2 also regions off the even grid near the
    // top left, whose widened start must stay on the region's own grid.
    for (const Case& c :
         {Case{{6, 5, 14, 11}, 1}, Case{{0, 0, 7, 5}, 1}, Case{{17, 12, W, H}, 1}, Case{{0, 6, W, 9}, 1},
          Case{{0, 0, W, H}, 1}, Case{{4, 2, 16, 12}, 2}, Case{{0, 0, 10, 8}, 2}, Case{{14, 10, W, H}, 2},
          Case{{1, 1, 9, 7}, 2}, Case{{3, 1, 11, 9}, 2}, Case{{1, 3, 9, 11}, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.region << " at " << c.sampling);
        const OptionalColor part = filter.computeColor(u"", c.region, f32(c.sampling), {});
        ASSERT_TRUE(part);
        ASSERT_EQ(part->size(), sampledSize(c.region, f32(c.sampling)));
        // The remainder is the offset of the region's grid and the quotient its place in the
        // reference. For {3, 1, 11, 9} at 2 the reference starts at (1, 1), and the region's first
        // pixel is its pixel (1, 0), sampled at x = 1 + 1 * 2 = 3.
        const Pixel grid(c.region.x0 % c.sampling, c.region.y0 % c.sampling);
        const ColorBitmap whole = wholeFiltered(c.sampling, grid);
        for (i32 y = 0; y < part->height(); ++y) {
            for (i32 x = 0; x < part->width(); ++x) {
                const Rgb& want = whole(c.region.x0 / c.sampling + x, c.region.y0 / c.sampling + y);
                Testing::expectNear((*part)(x, y), want, 1e-5f, "pixel");
            }
        }
    }
}

TEST_F(SharpenBlurOperatorTest, BorderRegionsKeepTheirSizeAtEveryFactor) {
    enable();
    // Fractional factors have no whole-pixel grid to compare on, so only the size is checked,
    // against the unfiltered input.
    for (const f32 zoom : {1.f, 1.5f, 2.f, 3.f, 2.5f}) {
        for (const Bucket& region :
             {Bucket{0, 0, 5, 5}, Bucket{1, 1, 8, 7}, Bucket{19, 13, W, H}, Bucket{0, 0, W, H}}) {
            SCOPED_TRACE(::testing::Message() << region << " at " << zoom);
            const OptionalColor part = filter.computeColor(u"", region, zoom, {});
            ASSERT_TRUE(part);
            EXPECT_EQ(part->size(), source.load.computeColor(u"", region, zoom, {})->size());
        }
    }
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
