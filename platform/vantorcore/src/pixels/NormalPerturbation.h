#pragma once

#include "tulmar/math/Vector3.h"

namespace Tulmar {
class IShadeContext;
}

namespace Tulmar::Vantor {

struct SurfaceMaterial;

/// The shading normal `normal` tilted by the material's bump map at the point `context` describes:
/// normalize(n - i (g - n (n.g))), g being the map's bump (the slope of its height along the surface) and i the
/// material's bump intensity. Without a bump map the normal stays as it is.
Dir tiltedNormal(const Dir& normal, const SurfaceMaterial& material, const IShadeContext& context);

} // namespace Tulmar::Vantor
