#include "tulmar/math/Histogram.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Tulmar {

Histogram::Histogram(const i32 binCount, const f32 low, const f32 high)
    : mLow(low)
    , mHigh(high) {
    mCounts.resize(std::max(binCount, 0), 0);
}

Histogram::Histogram(Stack<u64> counts, const f32 low, const f32 high)
    : mCounts(std::move(counts))
    , mLow(low)
    , mHigh(high) {}

void Histogram::add(const f32 value) {
    const i32 n = mCounts.size();
    const f32 bin = (value - mLow) / (mHigh - mLow) * f32(n);
    // Checked as a float first: converting NaN or a huge value to an integer is undefined.
    if (bin > -1.f && bin < f32(n)) {
        ++mCounts[i32(bin)];
    }
}

u64 Histogram::total() const {
    return std::accumulate(mCounts.begin(), mCounts.end(), u64(0));
}

u64 Histogram::maxCount() const {
    return mCounts.empty() ? 0 : *std::max_element(mCounts.begin(), mCounts.end());
}

} // namespace Tulmar
