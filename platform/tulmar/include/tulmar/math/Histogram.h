#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/Types.h"

namespace Tulmar {

/// Counts of values in equal bins over the range [low, high].
class Histogram {
public:
    /// No bins.
    Histogram() = default;
    /// `binCount` empty bins (a negative count gives none).
    Histogram(i32 binCount, f32 low, f32 high);
    /// Counts that were gathered elsewhere.
    Histogram(Stack<u64> counts, f32 low, f32 high);

    /// Counts `value` in bin (value − low) / (high − low) × binCount truncated toward zero, when
    /// that bin exists; other values (also NaN, and all values of an empty range) are dropped.
    /// Truncation toward zero puts values less than one bin below `low` into bin 0.
    void add(f32 value);

    bool isEmpty() const { return mCounts.empty(); }
    i32 binCount() const { return mCounts.size(); }
    u64 count(const i32 bin) const { return mCounts[bin]; }
    const Stack<u64>& counts() const { return mCounts; }
    f32 low() const { return mLow; }
    f32 high() const { return mHigh; }
    /// The sum of all bins, and the largest bin (0 without bins).
    u64 total() const;
    u64 maxCount() const;

    friend bool operator==(const Histogram& a, const Histogram& b) = default;

private:
    Stack<u64> mCounts;
    f32 mLow = 0.f;
    f32 mHigh = 1.f;
};

} // namespace Tulmar
