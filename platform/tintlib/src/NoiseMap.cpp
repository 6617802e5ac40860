/*
 * Evaluates fractal noise at the mapper's coordinates, or at the shaded position without one,
 * scaled down by a size where zero counts as 1.
 */
#include "tintlib/NoiseMap.h"

#include "tintlib/NoiseKernels.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar {

f32 NoiseMap::computeNoise(const IShadeContext& context, MapCache*) const {
    const f32 size = mSize != 0.f ? mSize : 1.f;
    const Pos p = mUvMapper ? mUvMapper->computeUvw(context) : context.position();
    return Detail::fractalNoise(Pos(p.x / size, p.y / size, p.z / size), mLevels);
}

} // namespace Tulmar
