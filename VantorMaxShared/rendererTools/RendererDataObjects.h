#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// What the renderer library registers for the shared map layer when it loads, in registration order: the type
/// name of each entity class and group type, and the substitution table and the parameter-block property prefix by
/// what they are. The renderer has no plug-in classes of its own for these maps, so that the native conversions
/// find their render-core types without the scene-objects plug-in.
const Stack<String>& rendererDataObjectRegistrations();

} // namespace Tulmar::Vantor
