#pragma once

#include "max.h"

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

// Reads of one block value at `t` that narrow `valid` (a local interval when none is given). A value that cannot
// be read gives 0, false or null.
f32 getParamFloat(IParamBlock2* block, ParamID id, TimeValue t, Interval* valid = nullptr, int tab = 0);
/// Non-zero is true.
bool getParamBool(IParamBlock2* block, ParamID id, TimeValue t, Interval* valid = nullptr, int tab = 0);
/// The reference the parameter holds (a texture map or another reference target), null when unset.
ReferenceTarget* getParamReference(IParamBlock2* block, ParamID id, TimeValue t, Interval* valid = nullptr,
                                   int tab = 0);

} // namespace Tulmar::Vantor
