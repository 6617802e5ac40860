#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Scatter {

/// A small, fast generator (SplitMix64) whose sequence depends only on its seed, on every platform.
class SeededRandom {
public:
    explicit SeededRandom(u64 seed)
        : mState(seed) {}

    u64 next() {
        u64 z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    f32 unit() { return f32(next() >> 40) * (1.f / f32(1ull << 24)); }
    /// Uniform in [0, count); count > 0.
    i32 below(i32 count) { return i32(next() % u64(count)); }

private:
    u64 mState;
};

} // namespace Tulmar::Scatter
