#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The system's shadow type, "VantorShadows".
inline const Class_ID VANTOR_SHADOWS_CLASS_ID(0x28704565, 0xcc151275);

/// What the system's shadow generator asks of the shade context of the renderer's light adapter
/// for one shading point. The renderer's light-adapter contexts implement it beside ShadeContext;
/// the generator finds it by a cast and leaves every other context untouched.
class ShadowQuery {
public:
    virtual ~ShadowQuery() = default;
    /// The shading position (world).
    virtual Point3 position() const = 0;
    /// The weight of the point's contribution; its largest component scales the area-shadow ray count.
    virtual Color colorWeight() const = 0;
    /// A uniform random number in [0, 1).
    virtual float random() = 0;
    /// The length of the context's ray segment, used to aim at a directional light.
    virtual float rayLength() const = 0;
    /// The render core's transmission between the shading position and `target`.
    virtual Color transmission(const Point3& target) = 0;
    /// Keeps the point's shadow transmission, which the light adapter applies to the light.
    virtual void setShadowTransmission(const Color& transmission) = 0;
};

} // namespace Tulmar::Vantor
