#pragma once

#include "tulmar/core/Types.h"

#include <array>

namespace Tulmar::Vantor {

/// The 26 machine-wide ids, in their fixed order: they live in the process-wide system settings, the system block
/// mirrors them and the system settings file holds exactly them.
const std::array<i32, 26>& systemPropertyIds();
bool isSystemPropertyId(i32 id);

} // namespace Tulmar::Vantor
