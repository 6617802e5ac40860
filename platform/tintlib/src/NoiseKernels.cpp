/*
 * Turns positions into repeatable noise without stored tables. Each position is floored to a
 * lattice cell, and the hash of the nearby cells supplies gradients or feature points. Gradient
 * noise blends the eight corners of a cell, fractal noise sums it over octaves, and the cell
 * distances come from jittered points in the surrounding cells. The functions keep no state, so
 * equal input gives equal output.
 */
#include "tintlib/NoiseKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tulmar::Detail {

namespace {

/// A well-mixed 32-bit hash of a lattice point (and a salt), so that the pattern needs no table.
u32 hash(const i32 x, const i32 y, const i32 z, const u32 salt) {
    // Unsigned arithmetic gives negative coordinates and overflowing products a defined wrap.
    u32 h = u32(x) * 0x8da6b343u ^ u32(y) * 0xd8163841u ^ u32(z) * 0xcb1ab31fu ^ salt * 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Drops the low 8 bits, since an f32 holds 24 bits exactly; the largest result stays just below 1.
f32 unitFloat(const u32 bits) {
    return f32(bits >> 8) * (1.f / 16777216.f);
}

/// One of the twelve edge directions of a cube, picked by the hash.
f32 gradientDot(const u32 h, const f32 x, const f32 y, const f32 z) {
    // A hash of 14 leaves remainder 2, so the gradient is (1, -1, 0) and the dot product x - y.
    switch (h % 12u) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x + z;
    case 5:
        return -x + z;
    case 6:
        return x - z;
    case 7:
        return -x - z;
    case 8:
        return y + z;
    case 9:
        return -y + z;
    case 10:
        return y - z;
    default:
        return -y - z;
    }
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero first and second derivatives at both ends, so
// cells join without creases.
f32 fade(const f32 t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

f32 lerp(const f32 a, const f32 b, const f32 t) {
    return a + (b - a) * t;
}

/// Floors to a lattice index; coordinates beyond the int range wrap, which keeps the answer defined.
i32 cell(const f32 v) {
    // Both limits themselves are excluded, so callers can step one cell either way without
    // overflowing. NaN also gives 0.
    const f64 f = std::floor(f64(v));
    return f >= f64(std::numeric_limits<i32>::max()) || f <= f64(std::numeric_limits<i32>::min()) || std::isnan(f)
               ? 0
               : i32(f);
}

} // namespace

f32 gradientNoise(const Pos& p) {
    const i32 x0 = cell(p.x), y0 = cell(p.y), z0 = cell(p.z);
    const f32 fx = p.x - f32(x0), fy = p.y - f32(y0), fz = p.z - f32(z0);
    const f32 u = fade(fx), v = fade(fy), w = fade(fz);
    // Takes the offset from the given corner, not from the cell's origin. On a lattice point it is
    // zero, so the noise there is exactly 0.5.
    const auto corner = [&](const i32 dx, const i32 dy, const i32 dz) {
        return gradientDot(hash(x0 + dx, y0 + dy, z0 + dz, 1), fx - f32(dx), fy - f32(dy), fz - f32(dz));
    };
    const f32 value =
        lerp(lerp(lerp(corner(0, 0, 0), corner(1, 0, 0), u), lerp(corner(0, 1, 0), corner(1, 1, 0), u), v),
             lerp(lerp(corner(0, 0, 1), corner(1, 0, 1), u), lerp(corner(0, 1, 1), corner(1, 1, 1), u), v), w);
    // With these gradients the value stays within about [-1, 1].
    return std::isfinite(value) ? std::clamp(0.5f + 0.5f * value, 0.f, 1.f) : 0.5f;
}

f32 fractalNoise(const Pos& p, const f32 levels) {
    const f32 count = std::max(1.f, std::isfinite(levels) ? levels : 1.f);
    f32 sum = 0.f, weight = 1.f, total = 0.f, frequency = 1.f;
    for (i32 octave = 0; f32(octave) < count; ++octave) {
        // The last octave counts by the fraction left over: 2.5 levels give weights 1, 0.5 and
        // 0.125, with a total of 1.625. The count is at least 1, so the total is never zero.
        const f32 share = std::min(1.f, count - f32(octave));
        const Pos q(p.x * frequency, p.y * frequency, p.z * frequency);
        // Centring on zero first lets octaves cancel as well as add up.
        sum += (gradientNoise(q) - 0.5f) * weight * share;
        total += weight * share;
        weight *= 0.5f;
        frequency *= 2.f;
    }
    return std::clamp(0.5f + sum / total, 0.f, 1.f);
}

// Returns the distances to the closest and second closest feature points among the 27 cells around
// the position.
Vector2 cellDistances(const Pos& p) {
    const i32 x0 = cell(p.x), y0 = cell(p.y), z0 = cell(p.z);
    f32 nearest = std::numeric_limits<f32>::max(), second = nearest;
    for (i32 dz = -1; dz <= 1; ++dz) {
        for (i32 dy = -1; dy <= 1; ++dy) {
            for (i32 dx = -1; dx <= 1; ++dx) {
                const i32 cx = x0 + dx, cy = y0 + dy, cz = z0 + dz;
                // Salts 2, 3 and 4 give each axis its own jitter, apart from salt 1 of the
                // gradients.
                const Pos feature(f32(cx) + unitFloat(hash(cx, cy, cz, 2)), f32(cy) + unitFloat(hash(cx, cy, cz, 3)),
                                  f32(cz) + unitFloat(hash(cx, cy, cz, 4)));
                const f32 d = length(offset(p, feature));
                if (d < nearest) {
                    // The old nearest must move down before it is overwritten.
                    second = nearest;
                    nearest = d;
                } else if (d < second) {
                    second = d;
                }
            }
        }
    }
    return {nearest, second};
}

} // namespace Tulmar::Detail
