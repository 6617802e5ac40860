#pragma once

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

/// On a distributed-rendering slave: fetches from the master the XRef scene and object files that this machine
/// cannot resolve, and points the XRefs at the local copies.
void fetchSlaveXRefs(IRenderingCore& core);

} // namespace Tulmar::Vantor
