#pragma once

#include "tulmar/core/String.h"

#include "max.h"

namespace Tulmar::Vantor {

// Which 3ds Max material and map classes the renderer renders. `VantorMtlFilter::includeImpl`
// decides the browser's listing from these rules.

/// The materials of other makers and of 3ds Max that the renderer converts.
bool isCompatibleMaterialClass(const Class_ID& id);
/// The maps of other makers that the renderer converts whatever their category.
bool isCompatibleMapClass(const Class_ID& id);
/// The maps the renderer cannot render whatever they declare.
bool isIncompatibleMapClass(const Class_ID& id);
/// The browser categories of maps the renderer may render (the empty category included).
bool isAllowedMapCategory(const String& category);

} // namespace Tulmar::Vantor
