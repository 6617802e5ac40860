#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// The names under which this library registered the material handles, the two abstract bases and
/// the simple medium with the base library's entity registry, in registration order. The same
/// unit queues the delayed type registrations of the twelve material data groups. Both plug-in
/// libraries name this from their entry points, so that the registrations, made during static
/// initialisation, are linked into each.
const Stack<String>& registeredMaterialClassNames();

} // namespace Tulmar::Vantor
