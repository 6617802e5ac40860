#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/string/Serializer.h"

namespace Tulmar::DataObjects {

/// Writes the group's type name and version, then each property by name in layout order (a nested group's as
/// "<property>.<name>", a list as "<property>.count" and "<property>.<index>"). Properties with their own
/// accessors keep their value elsewhere and are not written. Throws when a property's type cannot be saved.
void saveGroup(ISerializer& serializer, const GroupObject& group);

/// Reads what saveGroup wrote into `group`, which must be of the saved type and version. Every value must pass
/// the property's validators; then the values are taken as one assignment (observers hear of it once). Throws,
/// leaving the group unchanged, when the data is of another type or damaged.
void loadGroup(IDeserializer& deserializer, GroupObject& group);

} // namespace Tulmar::DataObjects
