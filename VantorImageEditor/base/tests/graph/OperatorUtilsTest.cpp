/*
 * Checks the size a region has after zooming and the way colour and alpha bitmaps are combined in
 * place. A target is changed step by step, so each expectation builds on the calls before it.
 */
#include "base/pipeline/OperatorUtils.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor::Pipeline {
namespace {

TEST(OperatorUtilsTest, SampledSizesFollowTheChannelImagesRule) {
    struct Case {
        Bucket region;
        f32 zoom;
        Pixel size;
    };
    // Each side is divided by the zoom and rounded up: 10x7 at 2 gives 5x4, and {3, 1, 10, 8} is
    // 7x7, which at 1.5 gives 4.67 and so 5x5.
    for (const Case& c : {Case{{0, 0, 10, 7}, 1.f, {10, 7}}, Case{{0, 0, 10, 7}, 2.f, {5, 4}},
                          Case{{3, 1, 10, 8}, 1.5f, {5, 5}}, Case{{0, 0, 1, 1}, 4.f, {1, 1}}}) {
        EXPECT_EQ(sampledSize(c.region, c.zoom), c.size) << c.region << " at " << c.zoom;
    }
}

TEST(OperatorUtilsTest, CombinationsOfDifferentSizesLeaveTheTargetAlone) {
    ColorBitmap target(2, 2, Rgb(1.f, 1.f, 1.f, 0.5f));
    addColor(target, ColorBitmap(2, 2, Rgb(0.5f, 0.25f, 0.f, 9.f)));
    EXPECT_EQ(target(1, 1), Rgb(1.5f, 1.25f, 1.f, 0.5f)) << "the fourth component stays";
    // A 3x2 bitmap does not fit the 2x2 target, so nothing is added and the earlier sums stand.
    addColor(target, ColorBitmap(3, 2, Rgb(7.f)));
    EXPECT_EQ(target(1, 1), Rgb(1.5f, 1.25f, 1.f, 0.5f));

    MonoBitmap alpha(2, 2, 0.25f);
    setAlpha(target, alpha);
    EXPECT_EQ(target(0, 1).a, 0.25f);
    setAlpha(target, MonoBitmap(1, 2, 0.75f));
    EXPECT_EQ(target(0, 1).a, 1.f) << "an alpha of another size counts as none";
    setAlpha(target, NONE);
    EXPECT_EQ(target(1, 0).a, 1.f);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
