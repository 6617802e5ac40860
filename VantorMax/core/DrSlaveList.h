#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// The slaves a master shares its render with, and those listed but switched off.
struct DrSlaveLists {
    Stack<String> enabled;
    Stack<String> excluded;
};

/// Splits the listed slave addresses by their switches (same index): each address is trimmed; an empty one or one
/// starting with "#" is left out; a false switch excludes it; a true one, or none for its index, enables it.
DrSlaveLists buildDrSlaveLists(const Stack<String>& addresses, const Stack<bool>& switches);

} // namespace Tulmar::Vantor
