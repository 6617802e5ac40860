#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

class Light;

/// The light's class descriptor ("VantorLight", category "Vantor").
RegisteredClassDesc<Light>& lightClassDesc();

/// The block descriptor "VantorLightPb".
ParamBlockDesc2& lightBlockDesc();

} // namespace Tulmar::Vantor
