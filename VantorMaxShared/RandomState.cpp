/*
 * Turns a 32-bit seed into a 64-bit xorshift state, steps that state for each output, and maps
 * chosen output bits to floats.
 */
#include "VantorMaxShared/RandomState.h"

#include <bit>

namespace Tulmar::Vantor {

namespace {

void xorShift(u64& x) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
}

} // namespace

u64 randomStateFromSeed(const u32 seed) {
    constexpr u32 delta = 0x9E3779B9u;
    u32 lo = seed ^ (seed >> 16) ^ 0x138ADE99u;
    u32 hi = seed ^ 0x3BFF04FDu;
    for (u32 cycle = 1; cycle <= 6; ++cycle) {
        const u32 sum = cycle * delta;
        // The update of lo reads the hi just changed here, so swapping the two lines gives other
        // sequences.
        hi += ((lo << 4) + 0xAB35184Eu) ^ (lo + sum) ^ ((lo >> 5) + 0xABCDEF01u);
        lo += ((hi << 4) + 0x845CD61Eu) ^ (hi + sum) ^ ((hi >> 5) + 0xC20EA964u);
    }
    u64 x = (u64(hi) << 32) | lo;
    for (int i = 0; i < 4; ++i) {
        xorShift(x);
    }
    return x;
}

u64 nextRandom(u64& state) {
    xorShift(state);
    return state * 0x2545F4914F6CDD1Dull;
}

f32 unitFloatFromBits(const u64 output, const i32 lowBit) {
    const u32 mantissa = u32(output >> lowBit) & 0x7FFFFFu;
    // Mantissa 0x400000 makes 1.5, so the result is 0.5; 0x7FFFFF stays just below 1.
    return std::bit_cast<f32>(0x3F800000u | mantissa) - 1.f;
}

} // namespace Tulmar::Vantor
