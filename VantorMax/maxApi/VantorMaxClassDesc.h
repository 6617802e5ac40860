#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The descriptor of the renderer class "VantorRenderer": 3ds Max makes renderer objects through it, and the
/// renderer's MAXScript interfaces are listed with it.
ClassDesc2* vantorMaxClassDesc();

} // namespace Tulmar::Vantor
