/*
 * Checks how Histogram sorts values into equal bins, what it drops, and how it takes over counts
 * gathered elsewhere. Dropped values leave the total untouched, which is how the tests recognize
 * them.
 */
#include "tulmar/math/Histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tulmar {
namespace {

TEST(Histogram, ValuesFallIntoTruncatedBins) {
    Histogram histogram(4, 0.f, 1.f);
    struct Case {
        f32 value;
        i32 bin; // -1: dropped
    };
    // Bins are 0.25 wide. The value -0.1 lands at -0.4, which truncates to 0, while -0.3 lands at
    // -1.2, truncates to -1 and is dropped. The upper limit 1 would be bin 4 and is dropped as
    // well.
    const Case cases[] = {
        {0.f, 0},    {0.2499f, 0}, {0.25f, 1}, {0.999f, 3},
        {1.f, -1},   {1.5f, -1},   {-0.1f, 0}, // less than one bin below the range: truncation toward zero gives bin 0
        {-0.3f, -1},
    };
    for (const Case& c : cases) {
        // A fresh histogram isolates each case, while the outer one gathers them all; its bin 0
        // collects 0, 0.2499 and -0.1.
        Histogram h(4, 0.f, 1.f);
        h.add(c.value);
        EXPECT_EQ(h.total(), c.bin < 0 ? 0u : 1u) << c.value;
        if (c.bin >= 0) {
            EXPECT_EQ(h.count(c.bin), 1u) << c.value;
        }
        histogram.add(c.value);
    }
    EXPECT_EQ(histogram.counts(), (Stack<u64>{3, 1, 0, 1}));
    EXPECT_EQ(histogram.maxCount(), 3u);
}

TEST(Histogram, NonFiniteValuesAndEmptyRangesAreDropped) {
    Histogram histogram(8, 0.f, 1.f);
    // The last two are finite, but 3e38 times 8 bins exceeds the f32 range. Converting such a
    // value to an integer is undefined in C++, so it has to be rejected beforehand.
    for (const f32 v : {std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity(),
                        -std::numeric_limits<f32>::infinity(), 3e38f, -3e38f}) {
        histogram.add(v);
    }
    EXPECT_EQ(histogram.total(), 0u);
    // With equal limits the bin width is zero, and dividing by it would give NaN for 0.5 and
    // infinity for 0.6.
    Histogram flat(8, 0.5f, 0.5f);
    flat.add(0.5f);
    flat.add(0.6f);
    EXPECT_EQ(flat.total(), 0u);
    Histogram none;
    none.add(0.5f);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.maxCount(), 0u);
    EXPECT_EQ(Histogram(-3, 0.f, 1.f).binCount(), 0);
}

TEST(Histogram, KeepsGatheredCountsAndRange) {
    const Histogram histogram(Stack<u64>{5, 0, 2}, -1.f, 2.f);
    EXPECT_EQ(histogram.binCount(), 3);
    EXPECT_EQ(histogram.low(), -1.f);
    EXPECT_EQ(histogram.high(), 2.f);
    EXPECT_EQ(histogram.total(), 7u);
}

} // namespace
} // namespace Tulmar
