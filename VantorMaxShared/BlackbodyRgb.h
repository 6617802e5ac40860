#pragma once

#include "tulmar/math/Blackbody.h"
#include "tulmar/math/Rgb.h"
#include "vantor/post/ColorMapping.h"

#include <algorithm>

namespace Tulmar::Vantor {

/// `rgb` divided by its largest component, the fourth lane 0.
inline Rgb dividedByLargest(const Rgb& rgb) {
    const f32 largest = std::max({rgb.r, rgb.g, rgb.b});
    return Rgb(rgb.r / largest, rgb.g / largest, rgb.b / largest, 0.f);
}

/// The linear sRGB colour of a black body at `kelvin`, divided by its largest component (which may leave components
/// below 0 and gives NaN where the base library answers black).
inline Rgb normalizedBlackbodyRgb(const f32 kelvin) {
    return dividedByLargest(xyzToLinearRgb(blackbodyColor(kelvin)));
}

} // namespace Tulmar::Vantor
