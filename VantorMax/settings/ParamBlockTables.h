#pragma once

#include "max.h"

#include <span>

namespace Tulmar::Vantor {

/// One parameter of a generated block. The parameter id is the property id.
struct ParamRecord {
    ParamID id;
    /// The parameter's display name; null marks a removed parameter, which stays as an obsolete one.
    const char16_t* localName;
    /// The 3ds Max parameter type; DERIVED_PARAM_TYPE takes it from the property type.
    int paramType;
    /// Replaces the catalogue key as the internal name when set.
    const wchar_t* internalName;
    /// Initial element count of a table parameter.
    int tableSize;
};

inline constexpr int DERIVED_PARAM_TYPE = -1;

/// The records of the scene block "VantorPb" (377) and of the system block "VantorSystemPb" (24), in table order.
std::span<const ParamRecord> sceneParamRecords();
std::span<const ParamRecord> systemParamRecords();

} // namespace Tulmar::Vantor
