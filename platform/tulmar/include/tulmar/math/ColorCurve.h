#pragma once

#include "tulmar/math/Curve.h"
#include "tulmar/math/StaticArray.h"

namespace Tulmar {

/// Four tone curves in the fixed order master (brightness), red, green, blue.
struct ColorCurve {
    enum Channel : i32 { MASTER = 0, RED = 1, GREEN = 2, BLUE = 3 };

    /// Four identity curves.
    StaticArray<Curve, 4> curves;

    Curve& operator[](const i32 channel) { return curves[channel]; }
    const Curve& operator[](const i32 channel) const { return curves[channel]; }

    friend bool operator==(const ColorCurve& a, const ColorCurve& b) = default;
};

} // namespace Tulmar
