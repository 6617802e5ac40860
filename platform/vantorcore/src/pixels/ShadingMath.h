#pragma once

#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

constexpr f32 PI = 3.14159265358979f;
/// Surfaces a ray may pass or refract through before it gives up and sees the environment.
constexpr i32 MAX_SURFACES = 16;

inline f32 mean(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.f;
}

/// `color` with `alpha` in its fourth lane.
inline Rgb withAlpha(Rgb color, const f32 alpha) {
    color.a = alpha;
    return color;
}

inline Rgb clamp01(const Rgb& c) {
    return Rgb(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), c.a);
}

/// Moves a ray's start off the surface it leaves, far enough for the surface's own float error.
inline Pos liftOff(const Pos& position, const Dir& normal) {
    const f32 scale = std::max({1.f, std::abs(position.x), std::abs(position.y), std::abs(position.z)});
    return position + normal * (1e-4f * scale);
}

/// The direction at angle acos(cosTheta) from `w`, turned by phi round it from `u` towards `v` (the frame of `w`).
inline Dir around(const Dir& u, const Dir& v, const Dir& w, const f32 cosTheta, const f32 phi) {
    const f32 sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    return normalize(u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi)) + w * cosTheta);
}

/// The direction at angle acos(cosTheta) from `w`, turned by phi round it.
inline Dir around(const Dir& w, const f32 cosTheta, const f32 phi) {
    Dir u;
    Dir v;
    orthonormalFrame(w, u, v);
    return around(u, v, w, cosTheta, phi);
}

/// The Blinn-Phong lobe's cos^n of the half vector between the direction to the light and the way back along
/// `view`, against the normal; 0 where the half vector faces away.
inline f32 lobePower(const Dir& normal, const Dir& toLight, const Dir& view, const f32 exponent) {
    const Dir half = normalize(toLight - view);
    return std::pow(std::max(0.f, dot(normal, half)), exponent);
}

/// The Blinn-Phong lobe's exponent for a glossiness: 2/(1 - g)^2 - 2, growing as g nears 1.
inline f32 lobeExponent(const f32 glossiness) {
    const f32 roughness = std::max(1.f - glossiness, 1e-2f);
    return 2.f / (roughness * roughness) - 2.f;
}

} // namespace Tulmar::Vantor
