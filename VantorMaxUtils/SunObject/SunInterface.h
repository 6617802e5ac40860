#pragma once

#include "max.h"

namespace Tulmar::Vantor {

inline const Interface_ID SUN_NATURAL_LIGHT_INTERFACE_ID(0x75985ea5, 0x115c2791);

/// How the daylight system lists the sun among its natural lights: "IsSun" answers TRUE, "IsSky" FALSE.
INaturalLightClass& sunNaturalLightInterface();

} // namespace Tulmar::Vantor
