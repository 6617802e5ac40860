#pragma once

#include "tulmar/math/Rgb.h"

namespace Tulmar {

/// The colour of a black body at `kelvin` as CIE 1931 XYZ in r, g, b (fourth lane 0), scaled so
/// that Y = 1: Planck's law weighted by the colour matching functions over 360–830 nm.
/// Temperatures that are not positive and finite give black.
Rgb blackbodyColor(f32 kelvin);

} // namespace Tulmar
