#pragma once

#include "tulmar/core/String.h"

#include <typeindex>

namespace Tulmar::DataObjects::Detail {

/// How a type's name is written.
enum class TypeNameFormat : i32 {
    /// The fully qualified C++ name, such as "Tulmar::SkyMap::SkyMapData". Group types are named this way, so
    /// equally named nested types of different classes never share a name.
    QUALIFIED = 1,
};

/// The readable name of a C++ type.
String getTypeNameFromTypeIndex(std::type_index type, TypeNameFormat format = TypeNameFormat::QUALIFIED);

} // namespace Tulmar::DataObjects::Detail
