#pragma once

#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor::Wx {

/// The descriptor of a property of the render core's catalogue; every id the panels use is defined there.
const PropertyDescriptor& descriptorOf(i32 id);

} // namespace Tulmar::Vantor::Wx
