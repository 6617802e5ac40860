#pragma once

#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

/// A value's text in settings files. Int, Float and Bool are written as the base library's text serializer
/// writes them ("12", "0.1", "true"); a Vec3 as its three floats joined by ","; a String in double quotes with
/// '"' and '\' escaped by '\' and line breaks written as "\n" and "\r", so that a value stays on one line; an
/// array as its items joined by "," without a count ("1,2,3"; a Vec3 array "1,2,3,4,5,6"), the form that
/// the base library's SimpleTextDeserializer reads item by item. The empty property gives empty text.
String getConfSerialization(const Property& value);

/// Reads the text `getConfSerialization` writes for a value of `type`. White space around items is allowed and
/// a trailing "," after the last array item too; anything else fails with a sentence naming the position.
Expected<Property> parseConfValue(PropertyType type, const String& text);

} // namespace Tulmar::Vantor
