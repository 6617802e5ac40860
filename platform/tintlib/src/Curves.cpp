/*
 * Maps each colour channel through the master curve and then through its own curve, leaving alpha
 * alone, and counts the calls in a process-wide counter.
 */
#include "tintlib/Curves.h"

#include <atomic>

namespace Tulmar {

namespace {

std::atomic<u64> gMapCount{0};

} // namespace

Rgb Curves::map(const Rgb& color) const {
    // Relaxed order is enough because the count guards no other data.
    gMapCount.fetch_add(1, std::memory_order_relaxed);
    const Curve& master = mCurves[ColorCurve::MASTER];
    return {mCurves[ColorCurve::RED](master(color.r)), mCurves[ColorCurve::GREEN](master(color.g)),
            mCurves[ColorCurve::BLUE](master(color.b)), color.a};
}

u64 Curves::mapCount() {
    return gMapCount.load(std::memory_order_relaxed);
}

} // namespace Tulmar
