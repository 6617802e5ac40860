#include "vantor/render/RenderStamp.h"

#include "tulmar/math/LineFontRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

TEST(RenderStampTest, TheTextIsWrittenWhiteInsideItsBoxOnABlackBand) {
    // Capitals 0.6 of the band high, after a margin and on a baseline 0.2 of the band high; strokes reach at most a
    // pixel beyond the text's box.
    struct Case {
        const char* text;
        i32 width;
        i32 height;
    };
    const Case cases[] = {{"", 40, 10}, {"HI 42", 120, 20}, {"PASS", 60, 12}, {"A LONG TEXT CUT AT THE EDGE", 50, 10}};
    for (const Case& c : cases) {
        const String text = String::fromUtf8(c.text);
        const RenderStamp stamp(text, c.width, c.height);
        ASSERT_EQ(stamp.width(), c.width);
        ASSERT_EQ(stamp.height(), c.height);
        const f32 size = f32(c.height);
        const TextBounds bounds = LineFontRenderer::getTextBounds(LineFontRenderer::getFont(), text);
        const f32 left = 0.2f * size - 1.f;
        const f32 right = 0.2f * size + bounds.width() * 0.6f * size + 1.f;
        // Rows count from the band's top; the text sits between its baseline and its capital height above it.
        const f32 top = size - (0.2f * size + 0.6f * size) - 1.f;
        const f32 bottom = size - 0.2f * size + 1.f;
        i32 inked = 0;
        for (i32 y = 0; y < c.height; ++y) {
            for (i32 x = 0; x < c.width; ++x) {
                const Rgb pixel = stamp.at(x, y);
                EXPECT_EQ(pixel.a, 1.f) << c.text;
                EXPECT_TRUE(pixel.r == pixel.g && pixel.g == pixel.b) << c.text;
                if (pixel.r > 0.f) {
                    ++inked;
                    const bool inside = f32(x) + 0.5f >= left && f32(x) + 0.5f <= right && f32(y) + 0.5f >= top &&
                                        f32(y) + 0.5f <= bottom;
                    EXPECT_TRUE(inside) << c.text << " ink at " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(inked > 0, !text.isEmpty()) << c.text;
    }
}

TEST(RenderStampTest, AStrokeCoversThePixelsItPassesThroughFully) {
    // "I" is one upright stroke: some pixel in the middle row is white.
    const RenderStamp stamp(u"I", 20, 20);
    f32 brightest = 0.f;
    for (i32 x = 0; x < 20; ++x) {
        brightest = std::max(brightest, stamp.at(x, 10).r);
    }
    EXPECT_EQ(brightest, 1.f);
}

} // namespace
