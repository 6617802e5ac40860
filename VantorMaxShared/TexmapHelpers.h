#pragma once

#include "tulmar/core/String.h"

#include "max.h"

#include <windows.h>

namespace Tulmar::Vantor {

/// The system's colour-correction and colour maps.
inline const Class_ID VANTOR_COLOR_CORRECT_CLASS_ID(0x81426dc9, 0x37843900);
inline const Class_ID VANTOR_COLOR_MAP_CLASS_ID(0x68426dca, 0x372362d4);
namespace ColorCorrectParams {
inline constexpr ParamID INPUT_TEXMAP = 100;
inline constexpr ParamID AFFECTED_BY_COLOR_MAPPING = 101;
inline constexpr ParamID EXPOSURE = 111;
inline constexpr ParamID TINT = 112;
} // namespace ColorCorrectParams

/// `map` inside the system's colour-correction map with `color` × `multiplier` folded into the
/// correction's tint and exposure (at the current time): a colour-correction map is used as it
/// is, any other map (or none: then a new colour map named "White") becomes the input of a new one.
/// The tint's largest channel becomes the exposure (in stops); a black product gives a black tint
/// and keeps the exposure. Null when the maps cannot be created.
Texmap* wrapInColorCorrection(Texmap* map, const AColor& color, f32 multiplier);

/// The animatable's 3ds Max class name.
String classNameString(Animatable* animatable);

/// Scales and offsets the colour bytes of a packed 32-bit DIB (the header followed by its
/// pixels, blue first): byte × scale + offset × 255, truncated and clamped to 0..255. The fourth
/// byte stays. Nothing for a null DIB or one that is not 32 bits per pixel.
void tintDib(const Color& offset, const Color& scale, BITMAPINFOHEADER* dib);

/// Prepares `info` for a float RGBA bitmap of `width` × `height` (custom size the same, aspect 1,
/// the alpha flag set, frames cleared).
void initFloatBitmapInfo(BitmapInfo& info, i32 width, i32 height);

} // namespace Tulmar::Vantor
