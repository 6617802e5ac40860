#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The id under which the fluid simulator asks a sun for its light.
inline const Interface_ID SCORCH_SUN_INTERFACE_ID(0x03982738, 0x28370294);

/// What the fluid simulator asks of the sun.
class IScorchSunInterface : public BaseInterface {
public:
    Interface_ID GetID() override { return SCORCH_SUN_INTERFACE_ID; }
    /// At t, for the sun in `node`: the node's object transform, the sun's radiance colour and its size
    /// multiplier; answers the address of `size`.
    virtual float* getSunLight(TimeValue t, INode* node, Matrix3& tm, Point3& color, float& size) = 0;
};

} // namespace Tulmar::Vantor
