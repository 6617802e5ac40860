#pragma once

#include "tulmar/core/Stack.h"

namespace Tulmar::Scatter {

/// The PCG32 generator of the display order (XSH-RR output), advanced before each output.
class DisplayOrderRandom {
public:
    explicit DisplayOrderRandom(u64 state)
        : mState(state) {}
    u32 next();
    u64 state() const { return mState; }

private:
    u64 mState;
};

/// A fixed shuffle of the instance indices 0 .. count - 1 for `seed`: position p swaps with position
/// (next output mod count), for every p in order.
Stack<i32> scatterDisplayOrder(i32 count, i32 seed);

} // namespace Tulmar::Scatter
