#pragma once

#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar {

/// (1 − t) · a + t · b, on every channel (alpha included) and on the mono value and its alpha.
inline RgbAlpha blend(const RgbAlpha& a, const RgbAlpha& b, const f32 t) {
    const f32 s = 1.f - t;
    return {Rgb(a.color.r * s + b.color.r * t, a.color.g * s + b.color.g * t, a.color.b * s + b.color.b * t,
                a.color.a * s + b.color.a * t),
            a.alpha * s + b.alpha * t};
}

inline MonoAlpha blend(const MonoAlpha& a, const MonoAlpha& b, const f32 t) {
    return {a.value * (1.f - t) + b.value * t, a.alpha * (1.f - t) + b.alpha * t};
}

inline Dir blend(const Dir& a, const Dir& b, const f32 t) {
    return Dir(a.x * (1.f - t) + b.x * t, a.y * (1.f - t) + b.y * t, a.z * (1.f - t) + b.z * t);
}

} // namespace Tulmar
