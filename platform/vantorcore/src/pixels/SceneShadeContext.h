#pragma once

#include "vantor/scene/SettableShadeContext.h"

namespace Tulmar::Vantor {

class RayScene;

/// A shading point of a render, whose maps may trace rays through the scene it lies in.
class SceneShadeContext : public SettableShadeContext {
public:
    explicit SceneShadeContext(const RayScene& scene)
        : mScene(scene) {}

    /// The nearest surface of the scene on the ray, its normal the way its face is wound.
    Optional<SurfaceFound> traceSurface(const Pos& origin, const Dir& direction, f32 maxDistance) const override;

private:
    const RayScene& mScene;
};

} // namespace Tulmar::Vantor
