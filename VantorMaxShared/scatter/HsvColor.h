#pragma once

#include "tulmar/math/Rgb.h"

namespace Tulmar::Scatter {

/// HSV (hue in degrees in r, saturation in g, value in b) to RGB; the fourth component is 0. A hue far outside the
/// 32-bit integer range counts as 0 degrees.
Rgb hsvToRgb(const Rgb& hsv);

/// RGB to HSV (hue in degrees in r): hue 0 when the colour has no chroma, saturation 0 when its value is 0, so black
/// and white convert without a pole. The fourth component is 0.
Rgb rgbToHsv(const Rgb& rgb);

} // namespace Tulmar::Scatter
