/*
 * Checks the operators that prepare an image for display: magnifying, adding alpha and turning
 * single channels into colour. Each test shows a synthetic image through the load operator, puts
 * one operator behind it and compares the answers with sampleValue or with the load operator's
 * own. As sampleValue depends on layer, component and position, a mixed-up channel or a shifted
 * pixel shows as a different number.
 */
#include "GraphTestSupport.h"
#include "base/pipeline/IncludeAlphaOperator.h"
#include "base/pipeline/MonoToColorOperator.h"
#include "base/pipeline/ZoomOperator.h"

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::MemorySource;
using Testing::sampleValue;
using Testing::syntheticImage;

const ElementInfo BEAUTY{u"", ElementInfo::RGB, 0};
const ElementInfo ALPHA{u"A", ElementInfo::MONO, 0};
const ElementInfo DEPTH{u"ZDepth", ElementInfo::MONO, 0};
const Bucket WHOLE{0, 0, 8, 6};

class DisplayOperatorsTest : public ::testing::Test {
protected:
    Settings settings;
    MemorySource source{settings};
};

struct ZoomCase {
    f32 zoom;
    // Side of the square that one source pixel fills: 1 / zoom, rounded down.
    i32 block;
};

TEST_F(DisplayOperatorsTest, ZoomMagnifiesBelowOneInWholeBlocks) {
    source.show(syntheticImage({BEAUTY, DEPTH}, 8, 6));
    ZoomOperator zoom;
    zoom.setInput(0, &source.load);
    const Bucket region{2, 1, 5, 4};
    // 1 / 0.26 is about 3.8 and still gives 3, so the block size is cut off and not rounded to the
    // nearest.
    for (const ZoomCase& c : {ZoomCase{0.3f, 3}, ZoomCase{0.26f, 3}, ZoomCase{0.5f, 2}, ZoomCase{0.1f, 10}}) {
        SCOPED_TRACE(c.zoom);
        const OptionalColor colour = zoom.computeColor(u"", region, c.zoom, {});
        const OptionalMono mono = zoom.computeMono(DEPTH.name, region, c.zoom, {});
        ASSERT_TRUE(colour && mono);
        ASSERT_EQ(colour->size(), Pixel(3 * c.block, 3 * c.block));
        ASSERT_EQ(mono->size(), colour->size());
        for (i32 y = 0; y < colour->height(); ++y) {
            for (i32 x = 0; x < colour->width(); ++x) {
                // Integer division gives all pixels of a block the same source: with blocks of 3,
                // x = 6, 7 and 8 all read column 2 + 2 = 4.
                const i32 sx = region.x0 + x / c.block;
                const i32 sy = region.y0 + y / c.block;
                ASSERT_FLOAT_EQ((*colour)(x, y).g, sampleValue(0, 1, sx, sy)) << x << "," << y;
                ASSERT_FLOAT_EQ((*mono)(x, y), sampleValue(1, 0, sx, sy)) << x << "," << y;
            }
        }
    }
}

TEST_F(DisplayOperatorsTest, ZoomOfOneAndMorePassesStraightThrough) {
    source.show(syntheticImage({BEAUTY}, 8, 6));
    ZoomOperator zoom;
    zoom.setInput(0, &source.load);
    for (const f32 factor : {1.f, 2.f, 1.5f}) {
        // Compared with the input at the same factor, so reducing the size is left to the input
        // and not done a second time.
        EXPECT_EQ(zoom.computeColor(u"", WHOLE, factor, {}), source.load.computeColor(u"", WHOLE, factor, {}))
            << factor;
    }
    EXPECT_FALSE(zoom.computeColor(u"Missing", WHOLE, 0.5f, {}));
}

TEST_F(DisplayOperatorsTest, IncludeAlphaTakesTheAlphaElementOrOne) {
    IncludeAlphaOperator include;
    // Connected before any image is loaded; the same operator then has to follow both images shown
    // below.
    include.setInput(0, &source.load);

    source.show(syntheticImage({BEAUTY}, 8, 6));
    OptionalColor opaque = include.computeColor(u"", WHOLE, 1.f, {});
    ASSERT_TRUE(opaque);
    for (const Rgb& pixel : opaque->pixels()) {
        ASSERT_EQ(pixel.a, 1.f);
    }
    // The description has to agree with the pixels: the element is listed as RGB by the source but
    // delivered with a fourth component.
    EXPECT_EQ(include.getElements()[0].kind, ElementInfo::RGBA) << "RGB elements are offered with alpha";

    source.show(syntheticImage({BEAUTY, ALPHA}, 8, 6));
    const OptionalColor withAlpha = include.computeColor(u"", {1, 1, 5, 5}, 2.f, {});
    ASSERT_TRUE(withAlpha);
    ASSERT_EQ(withAlpha->size(), Pixel(2, 2));
    // At zoom 2 pixel (1, 1) reads 1 + 1 * 2 = 3 in both directions. Alpha is 1 + 0.03 + 0.3 =
    // 1.33 from layer 1, red 0.5 + 0.03 + 0.3 = 0.83 from layer 0, so the two cannot be confused.
    EXPECT_FLOAT_EQ((*withAlpha)(1, 1).a, sampleValue(1, 0, 3, 3));
    EXPECT_FLOAT_EQ((*withAlpha)(1, 1).r, sampleValue(0, 0, 3, 3));
}

TEST_F(DisplayOperatorsTest, MonoToColorShowsSingleChannelsGrey) {
    source.show(syntheticImage({BEAUTY, DEPTH}, 8, 6));
    MonoToColorOperator mono;
    mono.setInput(0, &source.load);

    const OptionalColor grey = mono.computeColor(DEPTH.name, {3, 2, 5, 3}, 1.f, {});
    ASSERT_TRUE(grey);
    ASSERT_EQ(grey->size(), Pixel(2, 1));
    // The second pixel of a region starting at (3, 2) is (4, 2): 1 + 0.04 + 0.2 = 1.24.
    const f32 v = sampleValue(1, 0, 4, 2);
    // The value goes into the fourth component too.
    EXPECT_EQ((*grey)(1, 0), Rgb(v, v, v, v));
    EXPECT_EQ(mono.computeColor(u"", WHOLE, 1.f, {}), source.load.computeColor(u"", WHOLE, 1.f, {}));
    EXPECT_FALSE(mono.computeMono(DEPTH.name, WHOLE, 1.f, {})) << "everything leaves it as colour";

    const Stack<ElementInfo> elements = mono.getElements();
    for (const ElementInfo& element : elements) {
        EXPECT_NE(element.kind, ElementInfo::MONO) << element.name;
    }
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
