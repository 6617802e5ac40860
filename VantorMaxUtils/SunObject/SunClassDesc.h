#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

class SunObject;

/// The sun's class descriptor ("VantorSun", category "Vantor").
RegisteredClassDesc<SunObject>& sunClassDesc();

/// The block descriptor "VantorSunPb".
ParamBlockDesc2& sunBlockDesc();

} // namespace Tulmar::Vantor
