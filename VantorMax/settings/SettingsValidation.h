#pragma once

#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

/// Checks a value about to be stored for `id` against the id's catalogue entry: property-not-found (the id in
/// decimal) without an entry, a type mismatch naming both types, an illegal value with "Between <min> and <max>"
/// for an Int or Float outside its range. Bool, Vec3, String and the arrays take any value.
void validateSettingValue(i32 id, const Property& value);

} // namespace Tulmar::Vantor
