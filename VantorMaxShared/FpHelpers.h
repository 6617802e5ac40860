#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Loads a published function's result into `value`: the value that follows `type` is given by
/// pointer for every type (an int, float, double or 64-bit int as well). An unknown type raises
/// the SDK's out-of-range exception and leaves `value` void.
void loadFPValue(FPValue& value, int type, ...);

} // namespace Tulmar::Vantor
