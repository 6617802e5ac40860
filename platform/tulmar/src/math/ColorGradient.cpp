#include "tulmar/math/ColorGradient.h"

#include <algorithm>

namespace Tulmar {

void ColorGradient::addStop(const Rgb& hsv, const f32 position) {
    const auto after = std::upper_bound(mStops.begin(), mStops.end(), position,
                                        [](const f32 p, const GradientStop& stop) { return p < stop.position; });
    mStops.insert(i32(after - mStops.begin()), GradientStop{hsv, position});
}

Rgb ColorGradient::getColorAt(const f32 position) const {
    if (mStops.empty()) {
        return Rgb();
    }
    // At a position shared by several stops the last of them holds, as between stops.
    if (position >= mStops.back().position) {
        return mStops.back().hsv;
    }
    if (!(position > mStops[0].position)) {
        return mStops[0].hsv;
    }
    // First stop strictly after the position; the one before it is at or before the position.
    const auto next = std::upper_bound(mStops.begin(), mStops.end(), position,
                                       [](const f32 p, const GradientStop& stop) { return p < stop.position; });
    const GradientStop& b = *next;
    const GradientStop& a = *(next - 1);
    const f32 t = (position - a.position) / (b.position - a.position);
    return a.hsv + (b.hsv - a.hsv) * t;
}

} // namespace Tulmar
