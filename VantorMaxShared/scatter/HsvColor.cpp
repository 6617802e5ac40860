/*
 * Converts colours between RGB and HSV without branching on the hue sector.
 */
#include "VantorMaxShared/scatter/HsvColor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Tulmar::Scatter {

namespace {

f32 fraction(const f32 x) {
    constexpr f32 LIMIT = f32(std::numeric_limits<i32>::max());
    // Written as a negated range test so that NaN, which fails both comparisons, also returns 0.
    if (!(x > -LIMIT && x < LIMIT)) {
        return 0.f;
    }
    return x - std::floor(x);
}

} // namespace

Rgb hsvToRgb(const Rgb& hsv) {
    const f32 t = hsv.r * 0.0027777778f;
    const auto channel = [&](const f32 offset) {
        const f32 c = std::clamp(std::fabs(6.f * fraction(t + offset) - 3.f) - 1.f, 0.f, 1.f);
        return ((c - 1.f) * hsv.g + 1.f) * hsv.b;
    };
    return Rgb(channel(1.f), channel(2.f / 3.f), channel(1.f / 3.f), 0.f);
}

Rgb rgbToHsv(const Rgb& rgb) {
    f32 r = rgb.r;
    f32 g = rgb.g;
    f32 b = rgb.b;
    f32 k = 0.f;
    // The swaps sort the largest channel into r while k records the hue offset: pure blue swaps
    // twice, k becomes -1 and then 2/3, giving 240 degrees.
    if (g < b) {
        std::swap(g, b);
        k = -1.f;
    }
    if (r < g) {
        std::swap(r, g);
        k = -1.f / 3.f - k;
    }
    const f32 chroma = r - std::min(g, b);
    const f32 hue = chroma > 0.f ? std::fabs(k + (g - b) / (6.f * chroma)) * 360.f : 0.f;
    const f32 saturation = r > 0.f ? chroma / r : 0.f;
    return Rgb(hue, saturation, r, 0.f);
}

} // namespace Tulmar::Scatter
