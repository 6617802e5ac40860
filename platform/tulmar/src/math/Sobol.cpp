#include "tulmar/math/Sobol.h"

#include <array>

namespace Tulmar::sobol {

namespace {

/// A primitive polynomial of degree `degree` (its inner coefficients as the bits of `inner`,
/// highest power first) and the first direction numbers m_1 .. m_degree (odd, m_k < 2^k).
struct Primitive {
    i32 degree;
    u32 inner;
    u32 initial[5];
};

constexpr Primitive PRIMITIVES[Matrices::DIMENSIONS - 1] = {
    {1, 0, {1}},
    {2, 1, {1, 3}},
    {3, 1, {1, 3, 1}},
    {3, 2, {1, 1, 1}},
    {4, 1, {1, 1, 3, 3}},
    {4, 4, {1, 3, 5, 13}},
    {5, 2, {1, 1, 5, 5, 17}},
    {5, 4, {1, 1, 5, 5, 5}},
    {5, 7, {1, 1, 7, 11, 19}},
    {5, 11, {1, 1, 5, 1, 1}},
    {5, 13, {1, 1, 1, 3, 11}},
    {5, 14, {1, 3, 5, 5, 31}},
};

/// Column b holds v_b = m_{b+1} / 2^(b+1); kept to 64 bits while built, its top 32 bits stored.
constexpr std::array<u32, Matrices::ENTRIES> buildMatrices() {
    std::array<u32, Matrices::ENTRIES> result{};
    for (i32 b = 0; b < Matrices::SIZE; ++b) {
        result[b] = b < 32 ? 1u << (31 - b) : 0u;
    }
    for (i32 d = 1; d < Matrices::DIMENSIONS; ++d) {
        const Primitive& p = PRIMITIVES[d - 1];
        u64 m[Matrices::SIZE + 1] = {};
        for (i32 k = 1; k <= Matrices::SIZE; ++k) {
            if (k <= p.degree) {
                m[k] = p.initial[k - 1];
                continue;
            }
            // m_k = 2 a_1 m_{k-1} ^ 4 a_2 m_{k-2} ^ ... ^ 2^s m_{k-s} ^ m_{k-s}
            const i32 s = p.degree;
            u64 value = (m[k - s] << s) ^ m[k - s];
            for (i32 j = 1; j < s; ++j) {
                if ((p.inner >> (s - 1 - j)) & 1u) {
                    value ^= m[k - j] << j;
                }
            }
            m[k] = value;
        }
        for (i32 b = 0; b < Matrices::SIZE; ++b) {
            // m_{b+1} < 2^(b+1), so m << (63 − b) keeps every bit within 64.
            result[d * Matrices::SIZE + b] = u32((m[b + 1] << (63 - b)) >> 32);
        }
    }
    return result;
}

} // namespace

// Built at compile time, so the table is ready before any static constructor can sample it.
constinit const std::array<u32, Matrices::ENTRIES> Matrices::matrices = buildMatrices();

u32 sample(const i32 dimension, u64 index, const u32 seed) {
    u32 x = seed;
    // The matrices have 52 columns; higher index bits have none and are left out.
    for (i32 b = 0; b < Matrices::SIZE && index != 0; ++b, index >>= 1) {
        if (index & 1u) {
            x ^= Matrices::matrices[dimension * Matrices::SIZE + b];
        }
    }
    return x;
}

} // namespace Tulmar::sobol
