#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// The 64-bit state of the shared xorshift generator for a 32-bit seed: the seed is spread over
/// both halves by six TEA rounds and then mixed by four xorshift steps, so that near seeds give
/// unrelated sequences. The same seed always gives the same state.
u64 randomStateFromSeed(u32 seed);

/// One step of the generator: advances `state` (xorshift 12, 25, 27) and returns the scrambled
/// output (the state times 0x2545F4914F6CDD1D, wrapping).
u64 nextRandom(u64& state);

/// A float in [0, 1) made from the 23 bits of `output` that start at bit `lowBit` (0 to 41),
/// placed into the mantissa of 1.0.
f32 unitFloatFromBits(u64 output, i32 lowBit);

} // namespace Tulmar::Vantor
