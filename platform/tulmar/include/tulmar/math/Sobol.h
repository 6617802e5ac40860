#pragma once

#include "tulmar/core/Types.h"

#include <array>

namespace Tulmar::sobol {

/// Generator matrices of the Sobol sequence. Dimension d's matrix is stored as 52 columns
/// `matrices[d * SIZE + b]`, one 32-bit word per column with the first output bit in the most
/// significant place; sample i of dimension d is the XOR of the columns of i's set bits
/// (b < 52), divided by 2^32. Dimension 0 is the van der Corput sequence; the others come from
/// primitive polynomials with the usual initial direction numbers.
struct Matrices {
    static constexpr i32 DIMENSIONS = 13;
    static constexpr i32 SIZE = 52;
    static constexpr i32 ENTRIES = DIMENSIONS * SIZE;
    static const std::array<u32, ENTRIES> matrices;
};

/// Sample `index` of `dimension` as 32 bits, XOR-scrambled by `seed` (index bits from 52 up
/// have no column and are ignored).
u32 sample(i32 dimension, u64 index, u32 seed = 0);

} // namespace Tulmar::sobol
