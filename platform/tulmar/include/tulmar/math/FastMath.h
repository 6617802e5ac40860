#pragma once

#include "tulmar/math/Rgb.h"

namespace Tulmar {

/// log2(x) for every positive finite x, denormals included, with an error below
/// 3e-7 · max(1, |log2 x|).
/// log2Approx(0) = −∞, log2Approx(∞) = ∞; negative values and NaN give NaN.
f32 log2Approx(f32 x);

/// 2^x within a relative error of 1e-6 while the result is a normal float; it overflows to ∞
/// and underflows to 0. NaN gives NaN.
f32 exp2Approx(f32 x);

/// x^y for colour work, within a relative error of 2e-5 while |y · log2 x| < 64 (results
/// between about 5e-20 and 2e19). It agrees with std::pow on the special cases: x^0 = 1,
/// 0^y = 0 (y > 0) or ∞ (y < 0), a negative x with an integer y keeps the sign of an odd power,
/// and a negative x with any other y is NaN.
f32 powApprox(f32 x, f32 y);
/// powApprox of red, green and blue; the fourth lane is kept.
Rgb powApprox(const Rgb& color, f32 y);

/// Sine and cosine of `angle` (radians) in one call.
void sincos(f32 angle, f32& sine, f32& cosine);

} // namespace Tulmar
