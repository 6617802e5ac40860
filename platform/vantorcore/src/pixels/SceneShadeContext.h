#pragma once

#include "vantor/scene/SettableShadeContext.h"

#include <functional>

namespace Tulmar::Vantor {

class RayScene;

/// What passes the blockers of a shadow ray (from, the direction, the distance).
using CarriedLight = std::function<Rgb(const Pos&, const Dir&, f32)>;

/// A shading point of a render, whose maps and lights may trace rays through the scene it lies in: the nearest
/// surface along a ray, and shadow queries from `start` (a surface's point lifted off it, or a point in a medium).
class SceneShadeContext : public SettableShadeContext {
public:
    SceneShadeContext(const RayScene& scene, const Pos& start)
        : mScene(scene)
        , mStart(start) {}

    /// The nearest surface of the scene on the ray, its normal the way its face is wound.
    Optional<SurfaceFound> traceSurface(const Pos& origin, const Dir& direction, f32 maxDistance) const override;
    /// Black when a surface that casts shadows lies between `start` and `target`, else white; each query counts
    /// the ray it traces.
    Rgb shadowTransmission(const Pos& target) const override;

    u32 shadowRays() const { return mShadowRays; }
    /// Without shadows every shadow query answers that nothing is in the way.
    void setShadows(const bool on) { mShadows = on; }
    /// From now on a shadow query answers only what `carried` lets past the blockers of its shadow ray, and nothing
    /// where no blocker is: the light that reaches the point as caustics.
    void carryPastBlockers(CarriedLight carried) { mCarried = std::move(carried); }

protected:
    const RayScene& mScene;

private:
    Pos mStart;
    mutable u32 mShadowRays = 0;
    bool mShadows = true;
    CarriedLight mCarried;
};

} // namespace Tulmar::Vantor
