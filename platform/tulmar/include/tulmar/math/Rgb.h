#pragma once

#include "tulmar/core/Types.h"

#include <algorithm>
#include <ostream>

namespace Tulmar {

/// A colour of four floats: red, green, blue and a fourth lane that carries alpha where the
/// producer sets it (0 otherwise). Arithmetic works on all four lanes alike; `mono` and
/// `maxComponent` look at red, green and blue only.
struct Rgb {
    f32 r = 0.f;
    f32 g = 0.f;
    f32 b = 0.f;
    f32 a = 0.f;

    constexpr Rgb() = default;
    constexpr Rgb(const f32 r, const f32 g, const f32 b, const f32 a = 0.f)
        : r(r)
        , g(g)
        , b(b)
        , a(a) {}
    /// Red, green and blue set to `value`, the fourth lane to 0.
    constexpr explicit Rgb(const f32 value)
        : r(value)
        , g(value)
        , b(value) {}

    constexpr f32& operator[](const i32 index) { return index == 0 ? r : index == 1 ? g : index == 2 ? b : a; }
    constexpr f32 operator[](const i32 index) const { return index == 0 ? r : index == 1 ? g : index == 2 ? b : a; }

    /// The mean of red, green and blue.
    constexpr f32 mono() const { return (r + g + b) / 3.f; }
    constexpr f32 maxComponent() const { return std::max({r, g, b}); }
    constexpr f32 minComponent() const { return std::min({r, g, b}); }

    constexpr Rgb operator-() const { return {-r, -g, -b, -a}; }
    constexpr Rgb& operator+=(const Rgb& o) { return r += o.r, g += o.g, b += o.b, a += o.a, *this; }
    constexpr Rgb& operator-=(const Rgb& o) { return r -= o.r, g -= o.g, b -= o.b, a -= o.a, *this; }
    constexpr Rgb& operator*=(const Rgb& o) { return r *= o.r, g *= o.g, b *= o.b, a *= o.a, *this; }
    constexpr Rgb& operator/=(const Rgb& o) { return r /= o.r, g /= o.g, b /= o.b, a /= o.a, *this; }
    constexpr Rgb& operator*=(const f32 f) { return r *= f, g *= f, b *= f, a *= f, *this; }
    constexpr Rgb& operator/=(const f32 f) { return r /= f, g /= f, b /= f, a /= f, *this; }

    friend constexpr Rgb operator+(Rgb x, const Rgb& y) { return x += y; }
    friend constexpr Rgb operator-(Rgb x, const Rgb& y) { return x -= y; }
    friend constexpr Rgb operator*(Rgb x, const Rgb& y) { return x *= y; }
    friend constexpr Rgb operator/(Rgb x, const Rgb& y) { return x /= y; }
    friend constexpr Rgb operator*(Rgb x, const f32 f) { return x *= f; }
    friend constexpr Rgb operator*(const f32 f, Rgb x) { return x *= f; }
    friend constexpr Rgb operator/(Rgb x, const f32 f) { return x /= f; }
    friend constexpr bool operator==(const Rgb& x, const Rgb& y) = default;

    friend std::ostream& operator<<(std::ostream& stream, const Rgb& c) {
        return stream << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
    }
};

/// A colour with its own alpha, as texture maps answer it.
struct RgbAlpha {
    Rgb color;
    f32 alpha = 1.f;

    friend constexpr bool operator==(const RgbAlpha& x, const RgbAlpha& y) = default;
    friend std::ostream& operator<<(std::ostream& stream, const RgbAlpha& c) {
        return stream << c.color << " alpha " << c.alpha;
    }
};

/// A scalar with an alpha, as texture maps answer a mono evaluation.
struct MonoAlpha {
    f32 value = 0.f;
    f32 alpha = 1.f;

    friend constexpr bool operator==(const MonoAlpha& x, const MonoAlpha& y) = default;
    friend std::ostream& operator<<(std::ostream& stream, const MonoAlpha& m) {
        return stream << m.value << " alpha " << m.alpha;
    }
};

/// Three floats of colour without the fourth lane, for large pixel buffers (storage only: convert
/// to Rgb for arithmetic).
struct CompressedRgb {
    f32 r = 0.f;
    f32 g = 0.f;
    f32 b = 0.f;

    constexpr CompressedRgb() = default;
    constexpr CompressedRgb(const f32 r, const f32 g, const f32 b)
        : r(r)
        , g(g)
        , b(b) {}
    /// Drops the fourth lane.
    constexpr explicit CompressedRgb(const Rgb& c)
        : r(c.r)
        , g(c.g)
        , b(c.b) {}
    /// The colour with the fourth lane 0.
    constexpr Rgb toRgb() const { return {r, g, b}; }

    constexpr f32& operator[](const i32 index) { return index == 0 ? r : index == 1 ? g : b; }
    constexpr f32 operator[](const i32 index) const { return index == 0 ? r : index == 1 ? g : b; }

    friend constexpr bool operator==(const CompressedRgb& x, const CompressedRgb& y) = default;
    friend std::ostream& operator<<(std::ostream& stream, const CompressedRgb& c) {
        return stream << '(' << c.r << ", " << c.g << ", " << c.b << ')';
    }
};

} // namespace Tulmar
