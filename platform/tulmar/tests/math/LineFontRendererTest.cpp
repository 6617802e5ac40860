/*
 * Checks the stroke font through the line segments it emits and the bounds it reports. The helper
 * draw records what the drawText callback receives, and the tests compare those records with the
 * bounds, with hand-written shapes or with each other. Sizes are relative to the capital height,
 * which is 1 before scaling.
 */
#include "tulmar/math/LineFontRenderer.h"

#include <gtest/gtest.h>

namespace Tulmar {
namespace {

// Entry i of from and entry i of to are the two ends of segment i. The limits start inverted, so
// the first segment replaces them; with nothing drawn, min stays above max.
struct Drawn {
    Stack<Vector2> from;
    Stack<Vector2> to;
    Vector2 min{1e9f};
    Vector2 max{-1e9f};
};

Drawn draw(const String& text, const Vector2& origin, const f32 scale) {
    Drawn drawn;
    LineFontRenderer::drawText(LineFontRenderer::getFont(), text, origin, scale,
                               [&](const Vector2& a, const Vector2& b) {
                                   drawn.from.push(a);
                                   drawn.to.push(b);
                                   drawn.min = min(drawn.min, min(a, b));
                                   drawn.max = max(drawn.max, max(a, b));
                               });
    return drawn;
}

TEST(LineFontRenderer, BoundsGrowWithTheTextAndHaveCapitalHeight) {
    const LineFont& font = LineFontRenderer::getFont();
    EXPECT_EQ(LineFontRenderer::getTextBounds(font, String()), TextBounds());
    const TextBounds one = LineFontRenderer::getTextBounds(font, String(u"V"));
    const TextBounds two = LineFontRenderer::getTextBounds(font, String(u"VS"));
    EXPECT_EQ(one.min, Vector2(0, 0));
    EXPECT_FLOAT_EQ(one.height(), 1.f);
    EXPECT_FLOAT_EQ(two.height(), 1.f);
    // Spacing counts between characters and not after the last one, and V and S are equally wide.
    EXPECT_FLOAT_EQ(two.width(), 2.f * one.width() + font.spacing());
    EXPECT_EQ(LineFontRenderer::getTextBounds(font, String(u"vs")), two) << "small letters are drawn as capitals";
}

TEST(LineFontRenderer, DrawnSegmentsStayInsideTheScaledBounds) {
    const String text(u"VS 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ .,:;-+_/()[]!?'\"=%*<>#");
    // An origin away from zero and a scale other than 1 reveal a result that forgets either of
    // them or applies the scale to the origin.
    const Vector2 origin(10, -4);
    const f32 scale = 2.5f;
    const TextBounds bounds = LineFontRenderer::getTextBounds(LineFontRenderer::getFont(), text);
    const Drawn drawn = draw(text, origin, scale);
    // Without any segment the inverted limits would satisfy the four comparisons below, so an
    // empty drawing has to stop the test here.
    ASSERT_FALSE(drawn.from.empty());
    EXPECT_GE(drawn.min.x, origin.x);
    EXPECT_GE(drawn.min.y, origin.y);
    EXPECT_LE(drawn.max.x, origin.x + bounds.width() * scale + 1e-3f);
    EXPECT_LE(drawn.max.y, origin.y + bounds.height() * scale + 1e-3f);
    EXPECT_FLOAT_EQ(drawn.min.y, origin.y) << "letters stand on the baseline";
    EXPECT_FLOAT_EQ(drawn.max.y, origin.y + scale) << "and reach the capital height";
}

TEST(LineFontRenderer, GlyphsHaveTheirShapes) {
    // Grid units of a sixth of the capital height; one case per region of the table.
    const f32 u = 1.f / 6.f;
    struct Case {
        char16_t c;
        Stack<Vector2> from;
        Stack<Vector2> to;
    };
    // Segments of one stroke are chained: in '7' the first ends at (4, 6), where the second
    // begins. 'X' consists of two separate strokes, so its second segment starts at a new point.
    // The order of the segments is part of the expectation.
    const Case cases[] = {
        {u'-', {{0, 3 * u}}, {{4 * u, 3 * u}}},
        {u'7', {{0, 6 * u}, {4 * u, 6 * u}}, {{4 * u, 6 * u}, {2 * u, 0}}},
        {u'L', {{0, 6 * u}, {0, 0}}, {{0, 0}, {4 * u, 0}}},
        {u'X', {{0, 0}, {0, 6 * u}}, {{4 * u, 6 * u}, {4 * u, 0}}},
        {u'_', {{0, 0}}, {{4 * u, 0}}},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(String(1, c.c), {}, 1.f);
        EXPECT_EQ(drawn.from, c.from) << char(c.c);
        EXPECT_EQ(drawn.to, c.to) << char(c.c);
    }
}

TEST(LineFontRenderer, AFontWithoutQuestionMarkDrawsMissingCharactersBlank) {
    const LineFont font(Stack<const char*>{"", "2620"}, 4, 6); // space and '!'
    EXPECT_EQ(font.glyph(u'!').strokes.size(), 1);
    // With no question mark to fall back on, a missing character draws nothing but still advances,
    // so the text after it keeps its place.
    EXPECT_TRUE(font.glyph(u'A').strokes.empty());
    EXPECT_FLOAT_EQ(font.glyph(u'A').advance, 5.f / 6.f);
}

TEST(LineFontRenderer, EveryPrintableCharacterDraws) {
    // Characters without a glyph of their own, such as '$', pass as well, because the question
    // mark is drawn for them.
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        EXPECT_FALSE(draw(String(1, c), {}, 1.f).from.empty()) << char(c);
    }
    EXPECT_TRUE(draw(String(u" "), {}, 1.f).from.empty()) << "a space only advances";
}

TEST(LineFontRenderer, MissingCharactersDrawAsQuestionMarks) {
    const Drawn question = draw(String(u"?"), {}, 1.f);
    // A newline is treated like any other missing character and does not start a new line, and '$'
    // shows that printable ASCII can be missing too.
    for (const char16_t c : {u'\u00e9', u'\n', u'$', u'\u4e2d'}) {
        const Drawn drawn = draw(String(1, c), {}, 1.f);
        EXPECT_EQ(drawn.from, question.from) << int(c);
        EXPECT_EQ(drawn.to, question.to) << int(c);
    }
    EXPECT_EQ(LineFontRenderer::getTextBounds(LineFontRenderer::getFont(), String(u"\u00e9")),
              LineFontRenderer::getTextBounds(LineFontRenderer::getFont(), String(u"?")));
}

TEST(LineFontRenderer, DistinctCharactersLookDistinct) {
    const String set(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (i32 i = 0; i < set.size(); ++i) {
        for (i32 j = i + 1; j < set.size(); ++j) {
            const Drawn a = draw(String(1, set[i]), {}, 1.f);
            const Drawn b = draw(String(1, set[j]), {}, 1.f);
            // Segments are compared in drawing order, so this proves that the stroke data differ;
            // two glyphs with the same lines in another order would count as distinct.
            EXPECT_FALSE(a.from == b.from && a.to == b.to) << char(set[i]) << " and " << char(set[j]);
        }
    }
}

} // namespace
} // namespace Tulmar
