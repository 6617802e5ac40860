#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Vector2.h"

namespace Tulmar {

/// One character of a stroke font: polylines in font units (baseline at y = 0, capital height
/// 1) and the distance to the next character's origin.
struct LineGlyph {
    Stack<Stack<Vector2>> strokes;
    f32 advance = 0.f;
};

/// A stroke font for single-line labels: digits, capital letters (small letters are drawn as
/// capitals), the space and common punctuation. Characters it lacks are drawn as '?'.
class LineFont {
public:
    /// Parses glyphs given as text: strokes separated by spaces, each a run of digit pairs "xy"
    /// on a grid of `gridWidth` columns and `gridHeight` rows per capital; characters are one
    /// empty column apart. `glyphs[c - 32]` is ASCII character c; null marks a missing one.
    LineFont(const Stack<const char*>& glyphs, i32 gridWidth, i32 gridHeight);

    const LineGlyph& glyph(char16_t character) const;
    /// The gap that ends each advance, left out of a text's width.
    f32 spacing() const { return mSpacing; }

private:
    Stack<LineGlyph> mGlyphs;
    /// Drawn (as a blank) for a missing character when the font has no '?' either.
    LineGlyph mMissing;
    f32 mSpacing;
};

/// The rectangle a text occupies, in font units.
struct TextBounds {
    Vector2 min;
    Vector2 max;

    f32 width() const { return max.x - min.x; }
    f32 height() const { return max.y - min.y; }
    friend bool operator==(const TextBounds& a, const TextBounds& b) = default;
};

/// Draws text as line segments through a callback, for viewport labels and icons.
class LineFontRenderer {
public:
    using SegmentCallback = Function<void(const Vector2& from, const Vector2& to)>;

    /// The built-in font.
    static const LineFont& getFont();

    /// From (0, 0) to (width, 1): the text's advance without the last gap, and the capital
    /// height. Empty text has an empty box at the origin.
    static TextBounds getTextBounds(const LineFont& font, const String& text);

    /// Emits each segment of the text, scaled by `scale` and placed with the bounds' origin at
    /// `origin`, in reading order.
    static void drawText(const LineFont& font, const String& text, const Vector2& origin, f32 scale,
                         const SegmentCallback& segment);
};

} // namespace Tulmar
