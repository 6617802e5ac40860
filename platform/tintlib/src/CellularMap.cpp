/*
 * Computes noise as a weighted sum of two cell distances, taken at the mapper's UVW or, without a
 * mapper, at the shading position.
 */
#include "tintlib/CellularMap.h"

#include "tintlib/NoiseKernels.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar {

f32 CellularMap::computeNoise(const IShadeContext& context, MapCache*) const {
    const Pos p = mUvMapper ? mUvMapper->computeUvw(context) : context.position();
    const Vector2 d = Detail::cellDistances(Pos(p.x * mInverseSize, p.y * mInverseSize, p.z * mInverseSize));
    const f32 value = mWeights.x * d.x + mWeights.y * d.y;
    // NaN is tested separately because clamp would let it through.
    return std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

} // namespace Tulmar
