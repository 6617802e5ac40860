/*
 * Checks the Sobol sequence by its known first points and by the way its points spread over equal
 * intervals and boxes. Samples are 32-bit fractions, so the leading bits of a sample name the
 * interval it falls into, and the tests count hits per interval. The last test ties sample to the
 * layout of the matrix table, where each dimension owns 52 consecutive columns.
 */
#include "tulmar/math/Sobol.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tulmar {
namespace {

f64 unit(const u32 x) {
    // Dividing by 2^32 is exact in f64, which allows the comparison with EXPECT_EQ below.
    return f64(x) / 4294967296.0;
}

TEST(Sobol, FirstPointsOfTheFirstThreeDimensions) {
    // Dimension 0 mirrors the bits of the index: 6 is 110 in binary and becomes 0.011, which is
    // 0.375.
    const f64 expected[8][3] = {
        {0, 0, 0},
        {0.5, 0.5, 0.5},
        {0.25, 0.75, 0.75},
        {0.75, 0.25, 0.25},
        {0.125, 0.625, 0.375},
        {0.625, 0.125, 0.875},
        {0.375, 0.375, 0.625},
        {0.875, 0.875, 0.125},
    };
    for (u64 i = 0; i < 8; ++i) {
        for (i32 d = 0; d < 3; ++d) {
            EXPECT_EQ(unit(sobol::sample(d, i)), expected[i][d]) << "point " << i << " dimension " << d;
        }
    }
}

TEST(Sobol, EveryDimensionStratifiesEachPowerOfTwo) {
    for (i32 d = 0; d < sobol::Matrices::DIMENSIONS; ++d) {
        for (i32 m = 1; m <= 12; ++m) {
            std::vector<i32> hits(size_t(1) << m, 0);
            for (u64 i = 0; i < (u64(1) << m); ++i) {
                // The top m bits number the 2^m intervals; for m = 3 the shift by 29 leaves 0 to
                // 7. Starting m at 1 avoids a shift by 32, which is undefined for a u32.
                ++hits[sobol::sample(d, i) >> (32 - m)];
            }
            for (const i32 h : hits) {
                ASSERT_EQ(h, 1) << "dimension " << d << " with 2^" << m << " points";
            }
        }
    }
}

TEST(Sobol, FirstTwoDimensionsFormANet) {
    // Any box of 2^-a by 2^-(m-a) holds exactly one of the first 2^m points.
    const i32 m = 10;
    for (i32 a = 0; a <= m; ++a) {
        std::vector<i32> hits(size_t(1) << m, 0);
        for (u64 i = 0; i < (u64(1) << m); ++i) {
            // When one side of the box spans the whole axis it needs no bits, and the condition
            // avoids the undefined shift by 32.
            const u32 x = a ? sobol::sample(0, i) >> (32 - a) : 0;
            const u32 y = a < m ? sobol::sample(1, i) >> (32 - (m - a)) : 0;
            // The a bits of x go above the m - a bits of y, so each box gets its own index below
            // 2^m. With a = 3, x is at most 7 and is shifted by 7.
            ++hits[(x << (m - a)) | y];
        }
        for (const i32 h : hits) {
            ASSERT_EQ(h, 1) << "boxes of 2^-" << a << " by 2^-" << (m - a);
        }
    }
}

TEST(Sobol, MatricesHoldFiftyTwoColumnsPerDimension) {
    static_assert(sobol::Matrices::DIMENSIONS >= 3);
    static_assert(sobol::Matrices::SIZE == 52);
    EXPECT_EQ(sobol::Matrices::matrices.size(), size_t(sobol::Matrices::DIMENSIONS * 52));
    // Column b of dimension 1 is the XOR-combination of the sample at 2^b.
    for (i32 b = 0; b < 52; ++b) {
        // An index with the single bit b set selects just column b, and dimension 1 starts at
        // offset 52.
        EXPECT_EQ(sobol::sample(1, u64(1) << b), sobol::Matrices::matrices[52 + b]) << b;
    }
    // Higher columns still carry bits: 32-bit words of 52 real columns, not zeros.
    EXPECT_NE(sobol::Matrices::matrices[52 + 40], 0u);
    EXPECT_EQ(sobol::sample(2, (u64(1) << 60) | 3), sobol::sample(2, 3)) << "index bits past 52 have no column";
    // The third argument is XORed into the finished sample, which permutes the points without
    // changing how they fill the intervals.
    EXPECT_EQ(sobol::sample(2, 5, 0xdeadbeef), sobol::sample(2, 5) ^ 0xdeadbeefu);
}

} // namespace
} // namespace Tulmar
