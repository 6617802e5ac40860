#pragma once

#include "tintlib/DebugMap.h"

namespace Tulmar::Vantor {

/// A new shading-library debug map, its data group at the registered defaults ("mode" 0, "uvwChannel" 0).
SharedPtr<DebugMap> makeSharedDebugMap();

/// Registers the debug map with the base library: the entity class (a run-time type test and the factory above)
/// and, delayed, the `DebugMapData` group type with its mode enumeration. Each plug-in that builds debug maps calls
/// it from its start-up; the second, identical registration is accepted. Returns the registered class name.
String registerDebugMapClass();

} // namespace Tulmar::Vantor
