#pragma once

#include "gui/curves/CurveSet.h"

namespace Tulmar::Vantor {

/// The output of curve `channel` of `curves` at input `x`, from the control points (sorted by x) and the curve's
/// interpolation: piecewise linear, or with three or more points a cubic per segment (Hermite inside, zero second
/// derivative at the outer ends) whose tangents follow the interpolation's rule. Left of the first and right of the
/// last point the curve continues in a straight line with its end slope. A curve without points answers `x`, one
/// with a single point its y. An unknown interpolation is a broken invariant (stop exception).
f32 evaluateCurve(const Curves& curves, i32 channel, f32 x);

namespace Detail {

/// The tangent at the interior control point `index` for a segment `h` wide, by the interpolation's rule; plus or
/// minus infinity (by the rise between the neighbours) when the two neighbours share their x.
f32 curveTangent(const Curve& curve, i32 index, f32 h);

} // namespace Detail

} // namespace Tulmar::Vantor
