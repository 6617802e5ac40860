#pragma once

#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

/// Checks a value that is about to be stored for `id` against its registry entry and throws the base library's
/// errors: property-not-found (the id as decimal text) for an id without an entry; type mismatch naming the
/// property, the value's type and the entry's type; illegal value naming the property, the value and the range
/// ("Between <minimum> and <maximum>") for an Int or Float outside its range (a NaN lies outside every range).
/// Entries that name scene references take no value at all.
void validateProperty(i32 id, const Property& value);

} // namespace Tulmar::Vantor
