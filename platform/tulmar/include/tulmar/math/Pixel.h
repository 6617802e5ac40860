/*
 * Provides an integer pair with component-wise arithmetic, exact comparison and printing as "(x,
 * y)".
 */
#pragma once

#include "tulmar/core/Types.h"

#include <algorithm>
#include <ostream>

namespace Tulmar {

/// Two signed 32-bit integers: a pixel position, or an image size (width, then height).
struct Pixel {
    i32 x = 0;
    i32 y = 0;

    // Index 0 selects x and any other value y, without a range check.
    constexpr i32& operator[](const i32 index) { return index == 0 ? x : y; }
    constexpr i32 operator[](const i32 index) const { return index == 0 ? x : y; }

    // The sums are plain signed additions, so callers must keep each component within 32 bits.
    constexpr Pixel& operator+=(const Pixel& o) { return x += o.x, y += o.y, *this; }
    constexpr Pixel& operator-=(const Pixel& o) { return x -= o.x, y -= o.y, *this; }
    friend constexpr Pixel operator+(Pixel a, const Pixel& b) { return a += b; }
    friend constexpr Pixel operator-(Pixel a, const Pixel& b) { return a -= b; }
    friend constexpr bool operator==(const Pixel& a, const Pixel& b) = default;

    friend std::ostream& operator<<(std::ostream& stream, const Pixel& p) {
        return stream << '(' << p.x << ", " << p.y << ')';
    }
};

/// Component-wise minimum and maximum.
constexpr Pixel min(const Pixel& a, const Pixel& b) {
    // Each component is chosen separately, so the result may equal neither input: (1, 5) and (3,
    // 2) give (1, 2).
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
constexpr Pixel max(const Pixel& a, const Pixel& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace Tulmar
