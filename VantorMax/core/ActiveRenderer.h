#pragma once

#include "max.h"

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

/// The renderer that 3ds Max has active for `kind` (made if there is none) when it is the plug-in's renderer;
/// null otherwise.
Renderer* getActiveVantorRenderer(RenderSettingID kind);

} // namespace Tulmar::Vantor
