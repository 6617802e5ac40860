#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"

namespace Tulmar::WinApi {

/// The variable's value; none when it is not set.
Optional<String> getEnvironmentVariable(const String& name);
/// Sets the variable, or removes it when `value` is none. False when the name is not acceptable.
bool setEnvironmentVariable(const String& name, const Optional<String>& value);

} // namespace Tulmar::WinApi
