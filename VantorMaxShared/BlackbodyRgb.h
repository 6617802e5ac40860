#pragma once

#include "tulmar/math/Blackbody.h"
#include "tulmar/math/Rgb.h"

#include <algorithm>

namespace Tulmar::Vantor {

/// CIE XYZ to linear sRGB (D65). The fourth lane is kept.
inline Rgb xyzToLinearSrgb(const Rgb& xyz) {
    return Rgb(3.2406f * xyz.r - 1.5372f * xyz.g - 0.4986f * xyz.b,
               -0.9689f * xyz.r + 1.8758f * xyz.g + 0.0415f * xyz.b,
               0.0557f * xyz.r - 0.2040f * xyz.g + 1.0570f * xyz.b, xyz.a);
}

/// `rgb` divided by its largest component, the fourth lane 0.
inline Rgb dividedByLargest(const Rgb& rgb) {
    const f32 largest = std::max({rgb.r, rgb.g, rgb.b});
    return Rgb(rgb.r / largest, rgb.g / largest, rgb.b / largest, 0.f);
}

/// The linear sRGB colour of a black body at `kelvin`, divided by its largest component (which may leave components
/// below 0 and gives NaN where the base library answers black).
inline Rgb normalizedBlackbodyRgb(const f32 kelvin) {
    return dividedByLargest(xyzToLinearSrgb(blackbodyColor(kelvin)));
}

} // namespace Tulmar::Vantor
