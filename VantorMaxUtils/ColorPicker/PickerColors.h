#pragma once

#include "tulmar/math/Rgb.h"

#include "max.h"

namespace Tulmar::Vantor {

// The colour forms of the pickers: the host's packed word (red in the lowest byte) and its linear AColor, and the
// window's display form, which is the linear colour with the host's display gamma applied.

/// Each byte times the float nearest 1/255; alpha 1.
AColor packedToFloat(DWORD packed);
/// Each channel times 255, clamped to 0..255 (NaN to 0) and rounded to nearest, halves to even.
DWORD clampedPacking(const AColor& color);
/// The host's own rule: (int)(x × 255 + 0.5), keeping the low 8 bits, so out-of-range values wrap.
DWORD hostPacking(const AColor& color);
/// The host's AColor of a packed word, alpha 1.
AColor hostFloat(DWORD packed);

/// Host to display: red, green and blue raised to 1 / the display gamma; the fourth value is carried.
Rgb encodeForDisplay(const AColor& color);
/// Display to host: red, green and blue raised to the display gamma.
AColor decodeFromDisplay(const Rgb& color);

/// All four components equal, where a comparison with NaN counts as equal.
bool sameColor(const AColor& a, const AColor& b);

} // namespace Tulmar::Vantor
