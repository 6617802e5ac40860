#pragma once

#include "tulmar/core/Stack.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

/// The plug-in's own entries of the property catalogue (93, in table order), built once; the render core learns of
/// them through `finalizeParamDefaults`.
const Stack<PropertyDescriptor>& pluginPropertyDescriptors();

/// Bit 8 of a descriptor's flag word, which the slave-address lists must not carry.
inline constexpr i32 PLUGIN_DESCRIPTOR_FLAG_BIT_8 = 1 << 8;

} // namespace Tulmar::Vantor
