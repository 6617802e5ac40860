#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

class VolumeGrid;

/// The volume grid's class descriptor ("VVolumeGrid", category "Vantor").
RegisteredClassDesc<VolumeGrid>& volumeGridClassDesc();

/// The block descriptor "VantorVolumeGridPb".
ParamBlockDesc2& volumeGridBlockDesc();

} // namespace Tulmar::Vantor
