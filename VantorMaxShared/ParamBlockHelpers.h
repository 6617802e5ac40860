#pragma once

#include "tulmar/core/String.h"
#include "tulmar/math/ExcludedNodes.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The id of the block's parameter with that internal name (compared without case); what the
/// block answers for index -1 when it has none (-1 for a null block).
ParamID paramIdByName(IParamBlock2* block, const String& internalName);

/// Whether the block has a parameter with that id.
bool hasParameter(IParamBlock2* block, ParamID id);

/// The class id as "0xA 0xB" (upper-case hexadecimal, part A first).
String classIdText(const Class_ID& id);

/// A string or file-name parameter at `t`; empty when it is unset or cannot be read.
String readPbString(IParamBlock2* block, ParamID id, TimeValue t, i32 tab = 0);

/// The include/exclude list of a node-table parameter read at time 0: every set entry with all the
/// nodes below it (depth first), each held as the real node behind a transformed-node wrapper, and
/// the include flag (`includeFlagId` non-zero means include).
ExcludedNodes readNodeTabParam(IParamBlock2* block, ParamID nodeTableId, ParamID includeFlagId);

} // namespace Tulmar::Vantor
