#pragma once

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/VantorMax.h"

#include <string>
#include <vector>

namespace Tulmar::Vantor::RenderDoubles {

/// What the doubles were asked, in order ("resetRuntimeValues 0", "refreshMaterialEditorSlots", ...).
std::vector<std::string> calls();
void clearCalls();

/// The answers of the doubles that tests set.
struct Answers {
    /// What the system's own camera and camera modifier set, when the view's camera is one.
    Optional<f32> modifierShutterSpeed;
};
Answers& answers();

} // namespace Tulmar::Vantor::RenderDoubles
