#pragma once

#include "VantorMaxUtils/Light/LightParams.h"

#include "max.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tulmar::Vantor {

/// Lengths below this are raised to it, so that a mesh is never degenerate.
inline constexpr float LIGHT_MIN_SIZE = 1e-6f;

/// One line of the direction gizmo, in the light's local coordinates.
using GizmoRay = std::pair<Point3, Point3>;

/// The emitter of a light, one kind per "shape": its mesh, the rays of its direction gizmo, its local box and its
/// creation by mouse. The mesh is rebuilt only when a parameter it depends on changed.
class ILightType {
public:
    explicit ILightType(IParamBlock2*& block)
        : block(block) {}
    virtual ~ILightType() = default;

    /// The mesh for the parameters at t, rebuilt when they differ from those it was built with.
    const ::Mesh& mesh(TimeValue t);
    /// The gizmo's rays at t for rays of length `rayLength` (system units).
    virtual std::vector<GizmoRay> rays(TimeValue t, float rayLength) = 0;
    /// The local box of the mesh last built.
    virtual Box3 localBounds() const = 0;
    /// The creation callback of the shape's class, bound to the light `light`.
    virtual CreateMouseCallBack* createCallback(ReferenceTarget* light) = 0;

protected:
    /// What a mesh is built from; a shape leaves what it does not use at its initial value.
    struct Size {
        float width = LIGHT_MIN_SIZE;
        float height = LIGHT_MIN_SIZE;
        int segments = 16;
        bool operator==(const Size&) const = default;
    };
    /// The shape's size at t, lengths raised to the least size.
    virtual Size sizeAt(TimeValue t) const = 0;
    /// Builds `builtMesh` for `built`.
    virtual void build() = 0;

    float readFloat(ParamID id, TimeValue t) const;
    int readInt(ParamID id, TimeValue t) const;

    /// The light's block (the light's own member, so that a replaced block is followed).
    IParamBlock2*& block;
    ::Mesh builtMesh;
    Size built;
    bool hasMesh = false;
};

/// The shape for `shape` over the light's block; a value outside the four stops.
std::unique_ptr<ILightType> makeLightType(LightShape shape, IParamBlock2*& block);

} // namespace Tulmar::Vantor
