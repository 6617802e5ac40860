#pragma once

#include "base/image/Attribute.h"
#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

/// A post-processing setting as the image attribute that carries it in a file: int and float as themselves, bool
/// as int, colour as Rgb, string as string, arrays as their text in the base library's simple text form. Null for
/// the empty type.
std::unique_ptr<IAttribute> propertyToAttribute(const String& name, const Property& value);

/// The setting of type `type` an attribute carries; none when the attribute has another type or its text does not
/// read back as a complete value of that type.
Optional<Property> attributeToProperty(const IAttribute& attribute, PropertyType type);

} // namespace Tulmar::Vantor
