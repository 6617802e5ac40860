#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar::Vantor {

class ISettings;

/// What the render settings ask of the stamp: its band's height in pixels and its text.
struct RenderStampRequest {
    i32 heightPx = 0;
    String text;

    /// None while the settings' stamp is off.
    static Optional<RenderStampRequest> of(const ISettings& settings);
};

/// The render stamp: a black band over the image's bottom rows with its text written in white in the base
/// library's stroke font, capitals 0.6 of the band high, on a baseline and after a margin 0.2 of the band high;
/// strokes are one pixel wide.
class RenderStamp {
public:
    RenderStamp(const String& text, i32 width, i32 height);

    i32 width() const { return mWidth; }
    i32 height() const { return mHeight; }
    /// The band's colour at column `x` of its row `y`, counted from the band's top row; opaque.
    Rgb at(i32 x, i32 y) const;

private:
    i32 mWidth;
    i32 mHeight;
    /// How much of each pixel the text covers, 0 to 1, row after row from the top.
    Stack<f32> mInk;
};

} // namespace Tulmar::Vantor
