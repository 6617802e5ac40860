/*
 * Supplies the procedural noise for maps: smooth gradient noise, a fractal sum of it, and the
 * distance to scattered cell points. All three rest on hash3, which turns integer lattice
 * coordinates into repeatable pseudo-random bits, so the same point gives the same value without
 * any stored state. Changing the hash or its constants changes the look of each pattern built on
 * it.
 */
#include "MapNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace MaxStandIn {

namespace {

std::uint32_t hash3(const int x, const int y, const int z) {
    // The unsigned casts make negative coordinates and overflowing products wrap in a defined way.
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ std::uint32_t(z) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

/// One of the twelve edge directions of a cube, chosen by the lattice point's hash.
float gradientDot(const std::uint32_t h, const float x, const float y, const float z) {
    static constexpr std::array<std::array<float, 3>, 12> directions{{{1, 1, 0},
                                                                      {-1, 1, 0},
                                                                      {1, -1, 0},
                                                                      {-1, -1, 0},
                                                                      {1, 0, 1},
                                                                      {-1, 0, 1},
                                                                      {1, 0, -1},
                                                                      {-1, 0, -1},
                                                                      {0, 1, 1},
                                                                      {0, -1, 1},
                                                                      {0, 1, -1},
                                                                      {0, -1, -1}}};
    const auto& g = directions[h % 12];
    return g[0] * x + g[1] * y + g[2] * z;
}

float fade(const float t) {
    // Runs from 0 to 1 with zero slope at both ends, which hides the seams between cells; 0.5 maps
    // to 0.5.
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

float lerp(const float a, const float b, const float t) {
    return a + (b - a) * t;
}

float unitHash(const std::uint32_t h) {
    // Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
    return float(h & 0xffffff) / float(0x1000000);
}

} // namespace

float gradientNoise(const Point3& p) {
    // Floor, not truncation, keeps the offset within the cell for negative input: -0.3 lies in
    // cell -1 at offset 0.7.
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const float fz = std::floor(p.z);
    const int x = int(fx);
    const int y = int(fy);
    const int z = int(fz);
    const float dx = p.x - fx;
    const float dy = p.y - fy;
    const float dz = p.z - fz;
    float corners[8];
    // The bits of i select the corner, x lowest: i = 5 is corner (1, 0, 1). The blends below rely
    // on this order, pairing corners along x first. At a lattice point the result is 0.
    for (int i = 0; i < 8; ++i) {
        const int cx = i & 1;
        const int cy = (i >> 1) & 1;
        const int cz = (i >> 2) & 1;
        corners[i] = gradientDot(hash3(x + cx, y + cy, z + cz), dx - float(cx), dy - float(cy), dz - float(cz));
    }
    const float u = fade(dx);
    const float v = fade(dy);
    const float w = fade(dz);
    const float x00 = lerp(corners[0], corners[1], u);
    const float x10 = lerp(corners[2], corners[3], u);
    const float x01 = lerp(corners[4], corners[5], u);
    const float x11 = lerp(corners[6], corners[7], u);
    // The twelve directions reach at most 1 in this construction; clamping keeps rounding inside.
    const float n = lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
    return std::fmax(-1.f, std::fmin(1.f, n));
}

float fractalNoise(const Point3& p, const float levels, const bool turbulence) {
    float sum = 0.f;
    float weightSum = 0.f;
    float weight = 1.f;
    float frequency = 1.f;
    // A fractional level count fades in the last octave: 2.5 levels use the weights 1, 0.5 and
    // 0.125.
    for (float level = levels; level > 0.f; level -= 1.f) {
        const float part = level >= 1.f ? 1.f : level;
        const float n = gradientNoise(p * frequency);
        sum += (turbulence ? std::fabs(n) : n) * weight * part;
        weightSum += weight * part;
        weight *= 0.5f;
        frequency *= 2.f;
    }
    // Dividing by the weights used keeps the range of a single octave, -1 to 1, or 0 to 1 with
    // turbulence. With no levels the result is 0.
    return weightSum > 0.f ? sum / weightSum : 0.f;
}

float cellDistance(const Point3& p, const float spread) {
    const int x = int(std::floor(p.x));
    const int y = int(std::floor(p.y));
    const int z = int(std::floor(p.z));
    float best = 1e30f;
    // Searches the point's own cell and its 26 neighbours, each with one feature point.
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            for (int k = -1; k <= 1; ++k) {
                const std::uint32_t h = hash3(x + i, y + j, z + k);
                // Multiplying the one hash by two odd constants gives y and z offsets that differ
                // from x. Each lies between -0.5 and 0.5, so spread 0 puts the features at the
                // cell centres and spread 1 lets them range over the whole cell.
                const Point3 offset(unitHash(h) - 0.5f, unitHash(h * 0x9e3779b9u) - 0.5f,
                                    unitHash(h * 0x85ebca6bu) - 0.5f);
                const Point3 feature =
                    Point3(float(x + i) + 0.5f, float(y + j) + 0.5f, float(z + k) + 0.5f) + offset * spread;
                best = std::fmin(best, (p - feature).Length());
            }
        }
    }
    return best;
}

} // namespace MaxStandIn
