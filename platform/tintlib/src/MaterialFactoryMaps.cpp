/*
 * Converts Blinn glossiness to GGX glossiness through an exponent of 1 to 4096: 0 stays 0, 1
 * becomes about 0.85, NaN counts as 0.
 */
#include "tintlib/MaterialFactoryMaps.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

f32 BlinnToGgxMap::convertOrvoBlinnToGgx(const f32 blinnGlossiness) {
    const f32 g = std::isnan(blinnGlossiness) ? 0.f : std::clamp(blinnGlossiness, 0.f, 1.f);
    const f32 exponent = std::exp2(12.f * g);
    const f32 roughness = std::sqrt(2.f / (exponent + 1.f));
    return 1.f - std::sqrt(roughness);
}

} // namespace Tulmar
