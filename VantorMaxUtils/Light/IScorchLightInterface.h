#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The id under which the fluid simulator asks a light for its emitter.
inline const Interface_ID SCORCH_LIGHT_INTERFACE_ID(0x03982738, 0x28370295);

/// What the fluid simulator asks of an area light: its emitter mesh and what it emits.
class IScorchLightInterface : public BaseInterface {
public:
    Interface_ID GetID() override { return SCORCH_LIGHT_INTERFACE_ID; }
    /// The emitter mesh at t; `deleteMesh` tells whether the caller owns it.
    virtual ::Mesh* getLightMesh(TimeValue t, bool& deleteMesh) = 0;
    /// The emission at t of the light in a node with transform `tm`: colour, texture map (or null) and intensity.
    virtual void getLightEmission(TimeValue t, const Matrix3& tm, Point3& color, Texmap*& map, float& intensity) = 0;
};

} // namespace Tulmar::Vantor
