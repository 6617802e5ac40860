#include "tulmar/math/FastMath.h"

#include <bit>
#include <cmath>
#include <limits>

namespace Tulmar {

f32 log2Approx(const f32 x) {
    if (!(x > 0.f)) {
        return x == 0.f ? -std::numeric_limits<f32>::infinity() : std::numeric_limits<f32>::quiet_NaN();
    }
    if (x == std::numeric_limits<f32>::infinity()) {
        return x;
    }
    // Denormals are scaled into the normal range first.
    const bool tiny = x < std::numeric_limits<f32>::min();
    u32 bits = std::bit_cast<u32>(tiny ? x * 0x1p32f : x);
    i32 exponent = i32((bits >> 23) & 0xff) - 127 - (tiny ? 32 : 0);
    // Mantissa m in [1, 2); moved into [sqrt(1/2), sqrt(2)) so that z below stays small.
    bits = (bits & 0x007fffffu) | 0x3f800000u;
    f32 m = std::bit_cast<f32>(bits);
    if (m > 1.41421356f) {
        m *= 0.5f;
        ++exponent;
    }
    // log2(m) = 2 atanh(z) / ln 2 with z = (m − 1) / (m + 1), |z| < 0.172.
    const f32 z = (m - 1.f) / (m + 1.f);
    const f32 z2 = z * z;
    const f32 series = z * (2.f + z2 * (2.f / 3.f + z2 * (2.f / 5.f + z2 * (2.f / 7.f + z2 * (2.f / 9.f)))));
    return f32(exponent) + series * 1.44269504f;
}

f32 exp2Approx(const f32 x) {
    if (std::isnan(x)) {
        return x;
    }
    if (x >= 128.f) {
        return std::numeric_limits<f32>::infinity();
    }
    if (x < -150.f) {
        return 0.f;
    }
    const f32 whole = std::nearbyint(x);
    // 2^f = e^(f ln 2) with |f| <= 0.5, as a Taylor polynomial up to the seventh power.
    const f32 g = (x - whole) * 0.693147181f;
    const f32 p =
        1.f +
        g * (1.f + g * (1.f / 2 + g * (1.f / 6 + g * (1.f / 24 + g * (1.f / 120 + g * (1.f / 720 + g / 5040.f))))));
    return std::ldexp(p, i32(whole));
}

f32 powApprox(const f32 x, const f32 y) {
    if (y == 0.f || x == 1.f) {
        return 1.f;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return std::numeric_limits<f32>::quiet_NaN();
    }
    if (x < 0.f) {
        if (std::nearbyint(y) != y) {
            return std::numeric_limits<f32>::quiet_NaN();
        }
        const bool odd = std::isfinite(y) && std::fmod(y, 2.f) != 0.f;
        const f32 magnitude = powApprox(-x, y);
        return odd ? -magnitude : magnitude;
    }
    if (x == 0.f) {
        return y > 0.f ? 0.f : std::numeric_limits<f32>::infinity();
    }
    return exp2Approx(y * log2Approx(x));
}

Rgb powApprox(const Rgb& color, const f32 y) {
    return {powApprox(color.r, y), powApprox(color.g, y), powApprox(color.b, y), color.a};
}

void sincos(const f32 angle, f32& sine, f32& cosine) {
    sine = std::sin(angle);
    cosine = std::cos(angle);
}

} // namespace Tulmar
