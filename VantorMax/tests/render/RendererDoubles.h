#pragma once

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/VantorMax.h"

#include <string>
#include <vector>

namespace Tulmar::Vantor::RenderDoubles {

/// What the doubles were asked, in order ("resetRuntimeValues 0", "refreshMaterialEditorSlots", ...).
std::vector<std::string> calls();
void clearCalls();

} // namespace Tulmar::Vantor::RenderDoubles
