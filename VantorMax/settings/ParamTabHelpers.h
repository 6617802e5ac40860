#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// A point or colour parameter at `t` and table index `tab`. Without `validity` the validity goes to a scratch
/// interval.
Point3 getParamPoint3(IParamBlock2* block, ParamID id, TimeValue t, Interval* validity, i32 tab);

/// Where `setParamTab` writes: a string-table parameter of a block at a time.
struct ParamTabTarget {
    IParamBlock2* block = nullptr;
    TimeValue time = 0;
    ParamID id = -1;
};

/// Makes the string-table parameter hold exactly `texts`. An equal list writes nothing (no change notification);
/// any difference resizes the table and rewrites every entry. Answers whether anything was written.
bool setParamTab(const ParamTabTarget& target, const Stack<String>& texts);

} // namespace Tulmar::Vantor
