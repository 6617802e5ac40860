#include "tulmar/math/LineFontRenderer.h"

#include "tulmar/core/Exception.h"

namespace Tulmar {

namespace {

constexpr char16_t FIRST = 32;
constexpr char16_t LAST = 126;
constexpr char16_t FALLBACK = u'?';

/// ASCII 32 .. 126 on a grid 4 wide and 6 high ("xy" digit pairs; strokes separated by spaces).
/// Small letters and the characters without a drawing here fall back to capitals and '?'.
const Stack<const char*>& builtinGlyphs() {
    static const Stack<const char*> glyphs = {
        "",                          // space
        "2622 2021",                 // !
        "1614 3634",                 // "
        "1016 3036 0242 0444",       // #
        nullptr,                     // $
        "0046 0515 3141",            // %
        nullptr,                     // &
        "2624",                      // '
        "36141230",                  // (
        "16343210",                  // )
        "1335 1533 0444",            // *
        "0343 2125",                 // +
        "2110",                      // ,
        "0343",                      // -
        "2021",                      // .
        "0046",                      // /
        "0040460600 0046",           // 0
        "152620 1030",               // 1
        "05163645440040",            // 2
        "06464000 1343",             // 3
        "30360242",                  // 4
        "460603434000",              // 5
        "460600404303",              // 6
        "064620",                    // 7
        "0040460600 0343",           // 8
        "004046060343",              // 9
        "2122 2425",                 // :
        "2425 2210",                 // ;
        "450341",                    // <
        "0242 0444",                 // =
        "054301",                    // >
        "05163645442322 2021",       // ?
        nullptr,                     // @
        "002640 1333",               // A
        "00063645443303 3342413000", // B
        "46060040",                  // C
        "00062644422000",            // D
        "46060040 0333",             // E
        "460600 0333",               // F
        "460600404323",              // G
        "0006 4046 0343",            // H
        "0646 2620 0040",            // I
        "46400002",                  // J
        "0006 460340",               // K
        "060040",                    // L
        "0006234640",                // M
        "00064046",                  // N
        "0040460600",                // O
        "0006464303",                // P
        "0040460600 2240",           // Q
        "0006464303 1340",           // R
        "453616050413334241301001",  // S
        "0646 2620",                 // T
        "06004046",                  // U
        "062046",                    // V
        "0600234046",                // W
        "0046 0640",                 // X
        "062346 2320",               // Y
        "06460040",                  // Z
        "36161030",                  // [
        "0640",                      // backslash
        "16363010",                  // ]
        "142634",                    // ^
        "0040",                      // _
        "2524",                      // `
    };
    return glyphs;
}

} // namespace

LineFont::LineFont(const Stack<const char*>& glyphs, const i32 gridWidth, const i32 gridHeight)
    : mSpacing(1.f / f32(gridHeight)) {
    const f32 unit = 1.f / f32(gridHeight);
    const f32 advance = f32(gridWidth + 1) * unit;
    mMissing.advance = advance;
    for (const char* code : glyphs) {
        LineGlyph glyph;
        glyph.advance = advance;
        if (!code) {
            mGlyphs.push(std::move(glyph));
            continue;
        }
        Stack<Vector2> stroke;
        for (const char* c = code;; ++c) {
            if (*c == ' ' || *c == '\0') {
                if (stroke.size() >= 2) {
                    glyph.strokes.push(std::move(stroke));
                }
                stroke = Stack<Vector2>();
                if (*c == '\0') {
                    break;
                }
                continue;
            }
            // A malformed table is a programming error, found by the font's tests.
            TULMAR_ASSERT(c[0] >= '0' && c[0] <= '9' && c[1] >= '0' && c[1] <= '9');
            stroke.push(Vector2(f32(c[0] - '0'), f32(c[1] - '0')) * unit);
            ++c;
        }
        mGlyphs.push(std::move(glyph));
    }
}

const LineGlyph& LineFont::glyph(char16_t character) const {
    if (character >= u'a' && character <= u'z') {
        character = char16_t(character - u'a' + u'A');
    }
    const i32 index = character >= FIRST && character <= LAST ? i32(character - FIRST) : -1;
    if (index >= 0 && index < mGlyphs.size() && (index == 0 || !mGlyphs[index].strokes.empty())) {
        return mGlyphs[index];
    }
    const i32 fallback = FALLBACK - FIRST;
    return fallback < mGlyphs.size() ? mGlyphs[fallback] : mMissing;
}

const LineFont& LineFontRenderer::getFont() {
    static const LineFont font(builtinGlyphs(), 4, 6);
    return font;
}

TextBounds LineFontRenderer::getTextBounds(const LineFont& font, const String& text) {
    if (text.isEmpty()) {
        return {};
    }
    f32 width = 0.f;
    for (const char16_t c : text.units()) {
        width += font.glyph(c).advance;
    }
    return {{0.f, 0.f}, {width - font.spacing(), 1.f}};
}

void LineFontRenderer::drawText(const LineFont& font, const String& text, const Vector2& origin, const f32 scale,
                                const SegmentCallback& segment) {
    Vector2 pen = origin;
    for (const char16_t c : text.units()) {
        const LineGlyph& glyph = font.glyph(c);
        for (const Stack<Vector2>& stroke : glyph.strokes) {
            for (i32 i = 1; i < stroke.size(); ++i) {
                segment(pen + stroke[i - 1] * scale, pen + stroke[i] * scale);
            }
        }
        pen.x += glyph.advance * scale;
    }
}

} // namespace Tulmar
