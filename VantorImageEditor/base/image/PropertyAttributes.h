#pragma once

#include "base/image/Attribute.h"
#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

class ChannelImage;

/// A post-processing setting as the image attribute that carries it in a file: int and float as themselves, bool
/// as int, colour as Rgb, string as string, arrays as their text in the base library's simple text form. Null for
/// the empty type.
std::unique_ptr<IAttribute> propertyToAttribute(const String& name, const Property& value);

/// The setting of type `type` an attribute carries; none when the attribute has another type or its text does not
/// read back as a complete value of that type.
Optional<Property> attributeToProperty(const IAttribute& attribute, PropertyType type);

/// Stores a setting in a layered file as the attribute `name`, in the form the editor's loader reads back: scalars
/// typed (a bool as int 1 or 0), arrays as their settings-file text (the items joined by ","). An attribute of that
/// name already in the image is replaced whole, whatever its type.
void writeSettingAttribute(ChannelImage& image, const String& name, const Property& value);

} // namespace Tulmar::Vantor
