#pragma once

#include "VantorMaxUtils/Light/LightParams.h"

#include "max.h"

namespace Tulmar::Vantor {

/// `value` in `units` for an emitter of `area` square system units, converted to the render core's radiance
/// (W/(sr.m^2)); `mmPerUnit` is the millimetres per system unit. Units outside the four stop the operation.
float toRadiance(LightUnits units, float value, float area, float mmPerUnit);

/// The factor the viewport's light state multiplies the intensity and the shape factor by, for `units` at `area`;
/// `unitsPerMetre` is the system units per metre.
float viewportUnitsFactor(LightUnits units, float area, float unitsPerMetre);

/// The black body at `kelvin` in linear sRGB divided by its largest component (no clamping).
Point3 blackbodyRgb(float kelvin);

/// The black body at `kelvin` as a colour swatch shows it: each component clamped to 0..1, as a byte.
COLORREF blackbodySwatchColor(float kelvin);

/// Millimetres per system unit.
float millimetresPerUnit();

} // namespace Tulmar::Vantor
