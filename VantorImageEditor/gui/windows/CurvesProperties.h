#pragma once

#include "tulmar/core/Stack.h"

#include <array>

namespace Tulmar::Vantor::Wx {

/// The settings properties of the tone curves, by channel (master, red, green, blue).
struct CurveChannelProperties {
    /// The curve's control points (an array of `Vector2`).
    i32 pointsId;
    /// Its `CurveInterpolation`, as an int.
    i32 interpolationId;
};

inline constexpr i32 CURVES_ENABLED_ID = 369;

inline constexpr std::array<CurveChannelProperties, 4> CURVE_CHANNEL_PROPERTIES{{
    {370, 371},
    {372, 373},
    {374, 375},
    {376, 377},
}};

/// The curve properties as a group: the switch, the four point lists, then the four interpolations.
const Stack<i32>& curvesPropertyIds();

} // namespace Tulmar::Vantor::Wx
