#pragma once

#include <maxsdk/Time.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

class ReferenceTarget;

namespace MaxHost {

/// Sets a property that a standard light or camera keeps outside any parameter block, by its script name: a light's
/// "multiplier" (a number) and "rgb" (three numbers), a camera's "fov" (radians). None when `object` is no such
/// object or has no property of that name; otherwise the reason when `value` does not fit, or an empty text.
std::optional<std::string> setStandardProperty(ReferenceTarget* object, const std::string& name,
                                               const nlohmann::json& value, TimeValue t);

} // namespace MaxHost
