#pragma once

#include "VantorMaxShared/ClassDesc.h"

#include "max.h"

namespace Tulmar::Vantor {

class ScatterObject;

inline const Class_ID SCATTER_CLASS_ID(0x63b20069, 0x325e5220);

/// "VScatter" in the "Vantor" category.
RegisteredClassDesc<ScatterObject>& scatterClassDesc();
/// "VantorScatterPb", the scatter object's block at reference 0.
ParamBlockDesc2& scatterBlockDesc();

} // namespace Tulmar::Vantor
