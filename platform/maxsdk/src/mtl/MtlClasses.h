#pragma once

// The class descriptors of the area's own classes, for registration and for creating parts.

#include "Carrier.h"

namespace MaxStandIn {

CarrierDesc& uvGenDesc();
CarrierDesc& xyzGenDesc();
CarrierDesc& textureOutputDesc();
ClassDesc2& curveControlDesc();

} // namespace MaxStandIn
