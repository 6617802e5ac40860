#pragma once

#include "tulmar/core/Types.h"
#include "tulmar/math/Pixel.h"

#include <algorithm>
#include <ostream>

namespace Tulmar {

/// An integer rectangle from (x0, y0), inclusive, to (x1, y1), exclusive: its width is x1 − x0.
/// A bucket with x1 <= x0 or y1 <= y0 is empty.
struct Bucket {
    i32 x0 = 0;
    i32 y0 = 0;
    i32 x1 = 0;
    i32 y1 = 0;

    static constexpr Bucket fromSize(const Pixel& from, const Pixel& size) {
        return {from.x, from.y, from.x + size.x, from.y + size.y};
    }

    constexpr Pixel from() const { return {x0, y0}; }
    constexpr Pixel to() const { return {x1, y1}; }
    constexpr i32 width() const { return std::max(x1 - x0, 0); }
    constexpr i32 height() const { return std::max(y1 - y0, 0); }
    constexpr Pixel size() const { return {width(), height()}; }
    constexpr i64 area() const { return i64(width()) * height(); }
    constexpr bool isEmpty() const { return x1 <= x0 || y1 <= y0; }

    constexpr bool contains(const Pixel& p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    /// True when every pixel of `other` lies in this bucket (an empty one always does).
    constexpr bool contains(const Bucket& other) const {
        return other.isEmpty() || (other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1);
    }
    /// The common part; empty buckets give an empty result.
    constexpr Bucket intersection(const Bucket& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    /// The bucket moved by `offset`.
    constexpr Bucket translated(const Pixel& offset) const {
        return {x0 + offset.x, y0 + offset.y, x1 + offset.x, y1 + offset.y};
    }

    friend constexpr bool operator==(const Bucket& a, const Bucket& b) = default;
    friend std::ostream& operator<<(std::ostream& stream, const Bucket& b) {
        return stream << '[' << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << ')';
    }
};

} // namespace Tulmar
