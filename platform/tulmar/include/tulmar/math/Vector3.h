#pragma once

#include "tulmar/core/Types.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace Tulmar {

/// Three floats. `Dir` (a direction or offset) and `Pos` (a position) share this code but are
/// distinct types, so that a position is never passed where a direction is expected; convert
/// explicitly where a formula needs it (`Dir(pos)`).
template <typename Tag> struct Vector3 {
    f32 x = 0.f;
    f32 y = 0.f;
    f32 z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(const f32 x, const f32 y, const f32 z)
        : x(x)
        , y(y)
        , z(z) {}
    /// All three components set to `value`.
    constexpr explicit Vector3(const f32 value)
        : x(value)
        , y(value)
        , z(value) {}
    template <typename OtherTag>
    constexpr explicit Vector3(const Vector3<OtherTag>& other)
        : x(other.x)
        , y(other.y)
        , z(other.z) {}

    constexpr f32& operator[](const i32 index) { return index == 0 ? x : index == 1 ? y : z; }
    constexpr f32 operator[](const i32 index) const { return index == 0 ? x : index == 1 ? y : z; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vector3& operator-=(const Vector3& o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vector3& operator*=(const Vector3& o) { return x *= o.x, y *= o.y, z *= o.z, *this; }
    constexpr Vector3& operator/=(const Vector3& o) { return x /= o.x, y /= o.y, z /= o.z, *this; }
    constexpr Vector3& operator*=(const f32 f) { return x *= f, y *= f, z *= f, *this; }
    constexpr Vector3& operator/=(const f32 f) { return x /= f, y /= f, z /= f, *this; }

    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    /// Component-wise product and quotient.
    friend constexpr Vector3 operator*(Vector3 a, const Vector3& b) { return a *= b; }
    friend constexpr Vector3 operator/(Vector3 a, const Vector3& b) { return a /= b; }
    friend constexpr Vector3 operator*(Vector3 a, const f32 f) { return a *= f; }
    friend constexpr Vector3 operator*(const f32 f, Vector3 a) { return a *= f; }
    friend constexpr Vector3 operator/(Vector3 a, const f32 f) { return a /= f; }
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) = default;

    friend std::ostream& operator<<(std::ostream& stream, const Vector3& v) {
        return stream << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    }
};

struct DirTag;
struct PosTag;
/// A direction, normal or offset.
using Dir = Vector3<DirTag>;
/// A point in space.
using Pos = Vector3<PosTag>;

/// A position moved by an offset, and the offset between two positions.
constexpr Pos operator+(const Pos& p, const Dir& d) {
    return {p.x + d.x, p.y + d.y, p.z + d.z};
}
constexpr Pos operator-(const Pos& p, const Dir& d) {
    return {p.x - d.x, p.y - d.y, p.z - d.z};
}
constexpr Dir offset(const Pos& from, const Pos& to) {
    return {to.x - from.x, to.y - from.y, to.z - from.z};
}

template <typename Tag> constexpr f32 dot(const Vector3<Tag>& a, const Vector3<Tag>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Dir cross(const Dir& a, const Dir& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
template <typename Tag> f32 length(const Vector3<Tag>& v) {
    return std::sqrt(dot(v, v));
}
/// The unit vector along `v`; the zero vector stays zero instead of turning into NaN.
inline Dir normalize(const Dir& v) {
    const f32 len = length(v);
    return len > 0.f ? v / len : v;
}
/// Two unit vectors that complete the unit vector `w` to a right-handed orthonormal frame (u, v, w).
inline void orthonormalFrame(const Dir& w, Dir& u, Dir& v) {
    u = normalize(std::abs(w.x) > 0.5f ? cross(Dir(0.f, 1.f, 0.f), w) : cross(Dir(1.f, 0.f, 0.f), w));
    v = cross(w, u);
}
/// Component-wise minimum and maximum (bounding boxes).
template <typename Tag> constexpr Vector3<Tag> min(const Vector3<Tag>& a, const Vector3<Tag>& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
template <typename Tag> constexpr Vector3<Tag> max(const Vector3<Tag>& a, const Vector3<Tag>& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace Tulmar
