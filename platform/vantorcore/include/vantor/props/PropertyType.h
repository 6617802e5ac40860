#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// The kinds of value a property holds. The numbers are part of files and interfaces: keep them.
enum class PropertyType : i32 {
    /// No value; also the type of a registry entry that names a scene reference (a map, a material, a node
    /// list) instead of holding a value.
    NONE = 666,
    INT = 107,
    FLOAT = 207,
    BOOL = 307,
    /// Three floats: a colour or a position.
    VEC3 = 407,
    STRING = 507,
    VEC3_ARRAY = 607,
    FLOAT_ARRAY = 707,
    VEC2_ARRAY = 807,
    INT_ARRAY = 907,
    BOOL_ARRAY = 1007,
    STRING_ARRAY = 1107,
};

/// The name used in messages and settings lines: "Int", "Float", ..., "Uninitialized" for NONE.
String getPropertyTypeName(PropertyType type);
/// The type a name stands for, compared without regard to case; NONE for a name that is no type's.
PropertyType propertyTypeFromName(const String& name);
bool isArrayType(PropertyType type);

} // namespace Tulmar::Vantor
