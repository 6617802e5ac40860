#pragma once

#include "tulmar/core/Base.h"

namespace Tulmar::Vantor {

/// The random numbers of one pixel in one pass: a sequence that depends on nothing but the pixel and the pass, so
/// that which thread renders a tile never changes a value.
class PixelRandom {
public:
    PixelRandom(const i32 x, const i32 y, const i32 pass)
        : mState(mix(u32(x) * 0x9e3779b1u ^ mix(u32(y) * 0x85ebca77u ^ mix(u32(pass) + 0x27d4eb2fu)))) {}

    /// The next number in [0, 1).
    f32 next() {
        // PCG's output permutation over a linear congruential step.
        mState = mState * 747796405u + 2891336453u;
        const u32 word = ((mState >> ((mState >> 28u) + 4u)) ^ mState) * 277803737u;
        const u32 out = (word >> 22u) ^ word;
        return f32(out >> 8u) * 0x1p-24f;
    }

    /// Entry `dimension` of a sequence of its own named by `seed`, in [0, 1): for points that answer numbers by index.
    static f32 entry(const u32 seed, const i32 dimension) {
        return f32(mix(seed ^ mix(u32(dimension) * 0x9e3779b1u + 0x632be59bu)) >> 8u) * 0x1p-24f;
    }

private:
    static u32 mix(u32 x) {
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        return x;
    }

    u32 mState;
};

} // namespace Tulmar::Vantor
