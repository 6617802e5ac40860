/*
 * Answers a shading point's ray queries from the ray scene; shadow answers depend on the switch
 * and the carried-light function set beforehand, and each traced one raises an unsynchronised
 * counter.
 */
#include "SceneShadeContext.h"

#include "RayScene.h"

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
    const Dir toTarget = offset(mStart, target);
    const f32 distance = length(toTarget);
    // Written negated so that a NaN distance returns here too, as zero does, before the divisions
    // below.
    if (!(distance > 0.f)) {
        return Rgb(1.f, 1.f, 1.f, 1.f);
    }
    ++mShadowRays;
    const bool blocked = mScene.occluded(mStart, toTarget / distance, distance);
    // An open path gives black here because the ordinary query already lets that light through in
    // full; white would count it twice.
    if (mCarried) {
        return blocked ? mCarried(mStart, toTarget / distance, distance) : Rgb(0.f, 0.f, 0.f, 1.f);
    }
    return blocked ? Rgb(0.f, 0.f, 0.f, 1.f) : Rgb(1.f, 1.f, 1.f, 1.f);
}

} // namespace Tulmar::Vantor
