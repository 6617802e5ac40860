#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

class FractalObject;

/// The fractal object's class descriptor ("VFractal", category "Vantor").
RegisteredClassDesc<FractalObject>& fractalObjectClassDesc();

/// The block descriptor "VantorFractalPb".
ParamBlockDesc2& fractalObjectBlockDesc();

} // namespace Tulmar::Vantor
