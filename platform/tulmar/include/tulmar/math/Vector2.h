/*
 * Component-wise arithmetic on pairs of floats, with the few geometric helpers built on it. The
 * compound assignments do the per-component work, and the binary operators take their left operand
 * by value, apply the matching assignment to that copy and return it. The dot product in turn
 * carries both the length and the nearest-point search.
 */
#pragma once

#include "tulmar/core/Types.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace Tulmar {

/// Two floats: a point or vector of the plane (also texture coordinates and curve points).
struct Vector2 {
    f32 x = 0.f;
    f32 y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(const f32 x, const f32 y)
        : x(x)
        , y(y) {}
    /// Both components set to `value`.
    constexpr explicit Vector2(const f32 value)
        : x(value)
        , y(value) {}

    // Index 0 gives x and every other index gives y, so a wrong index goes unnoticed but stays
    // inside the object.
    constexpr f32& operator[](const i32 index) { return index == 0 ? x : y; }
    constexpr f32 operator[](const i32 index) const { return index == 0 ? x : y; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vector2& operator*=(const Vector2& o) { return x *= o.x, y *= o.y, *this; }
    constexpr Vector2& operator/=(const Vector2& o) { return x /= o.x, y /= o.y, *this; }
    // The factor is taken by value, so v *= v.x scales both components by the old x: (2, 3)
    // becomes (4, 6).
    constexpr Vector2& operator*=(const f32 f) { return x *= f, y *= f, *this; }
    constexpr Vector2& operator/=(const f32 f) { return x /= f, y /= f, *this; }

    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    /// Component-wise product and quotient.
    friend constexpr Vector2 operator*(Vector2 a, const Vector2& b) { return a *= b; }
    friend constexpr Vector2 operator/(Vector2 a, const Vector2& b) { return a /= b; }
    friend constexpr Vector2 operator*(Vector2 a, const f32 f) { return a *= f; }
    friend constexpr Vector2 operator*(const f32 f, Vector2 a) { return a *= f; }
    friend constexpr Vector2 operator/(Vector2 a, const f32 f) { return a /= f; }
    // Compares exactly, without tolerance; a vector holding NaN is unequal even to itself.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) = default;

    friend std::ostream& operator<<(std::ostream& stream, const Vector2& v) {
        return stream << '(' << v.x << ", " << v.y << ')';
    }
};

constexpr f32 dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}
inline f32 length(const Vector2& v) {
    return std::sqrt(dot(v, v));
}
/// The point of the segment from `a` to `b` nearest to `p` (`a` when the segment is a single point).
constexpr Vector2 nearestOnSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 along = b - a;
    const f32 lengthSquared = dot(along, along);
    // Testing the length first keeps a single-point segment from dividing 0 by 0. For a = (0, 0),
    // b = (4, 0), p = (1, 3) gives 4 / 16 = 0.25, hence (1, 0); p = (6, 3) gives 1.5, clamped to
    // 1, hence b.
    const f32 t = lengthSquared > 0.f ? std::clamp(dot(p - a, along) / lengthSquared, 0.f, 1.f) : 0.f;
    return a + along * t;
}
/// Component-wise minimum and maximum.
constexpr Vector2 min(const Vector2& a, const Vector2& b) {
    // The result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
constexpr Vector2 max(const Vector2& a, const Vector2& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace Tulmar
