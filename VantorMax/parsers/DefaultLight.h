#pragma once

#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"
#include "vantor/scene/Lights.h"

namespace Tulmar::Vantor {

/// The render-core light that stands for one of the 3ds Max default lights of a material-editor render: a point
/// light at the default light's position that lights only the host's shade contexts.
class DefaultLight final : public ILightShader {
public:
    DefaultLight(const Pos& position, const Rgb& colour)
        : mPosition(position)
        , mColour(colour) {}

    LightSample illuminate(const IShadeContext& point) const override;

    const Pos& position() const { return mPosition; }
    const Rgb& colour() const { return mColour; }

private:
    Pos mPosition;
    Rgb mColour;
};

/// A 3ds Max light colour (colour times intensity) as the render core's colour.
Rgb maxLightColour(f32 r, f32 g, f32 b);

} // namespace Tulmar::Vantor
