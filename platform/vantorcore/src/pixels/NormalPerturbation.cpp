#include "NormalPerturbation.h"

#include "RayScene.h"

#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

Dir tiltedNormal(const Dir& normal, const SurfaceMaterial& material, const IShadeContext& context) {
    if (!material.bumpMap) {
        return normal;
    }
    const Dir slope = material.bumpMap->evalBumpImpl(context, nullptr) * material.bumpIntensity;
    // Only the slope's part along the surface tilts the normal.
    const Dir across = slope - normal * dot(normal, slope);
    const Dir tilted = normal - across;
    return length(tilted) > 0.f ? normalize(tilted) : normal;
}

} // namespace Tulmar::Vantor
