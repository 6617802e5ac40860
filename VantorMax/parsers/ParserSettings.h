#pragma once

#include "tulmar/core/Optional.h"
#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

/// The setting (at `time`, when given), or `fallback` when the store does not hold it (a store without the
/// plug-in's own properties, such as a material-editor store set up by hand).
Property readParserSetting(const IMaxSettings& settings, i32 id, const Property& fallback, Optional<i32> time = NONE);

} // namespace Tulmar::Vantor
