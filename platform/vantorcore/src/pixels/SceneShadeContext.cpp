#include "SceneShadeContext.h"

#include "RayScene.h"
#include "Shader.h"

namespace Tulmar::Vantor {

Optional<SurfaceFound> SceneShadeContext::traceSurface(const Pos& origin, const Dir& direction,
                                                       const f32 maxDistance) const {
    const Optional<RayHit> hit = mScene.intersect(origin, direction, 0.f, maxDistance);
    if (!hit) {
        return NONE;
    }
    // The surface's normal faces the ray; its own side is the other one where the ray met its back.
    const SurfacePoint found = mScene.surface(*hit, origin, direction);
    return SurfaceFound{hit->distance, found.backFace ? -found.geometricNormal : found.geometricNormal};
}

Rgb SceneShadeContext::shadowTransmission(const Pos& target) const {
    if (!mShadows) {
        return Rgb(1.f, 1.f, 1.f, 1.f);
    }
    return shadowQuery(mScene, mStart, target, mShadowRays, mCarried);
}

} // namespace Tulmar::Vantor
