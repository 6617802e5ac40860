/*
 * Checks a value against the descriptor of its id before it is stored, and throws at the first
 * rule broken: known id, an entry that can hold a value, equal types, then the range.
 */
#include "vantor/props/PropertyValidation.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/ConfSerialization.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

bool outsideRange(const PropertyDescriptor& descriptor, const Property& value) {
    // Integers are compared as integers because f32 cannot hold every large one: 1000000001 would
    // round to 1000000000 and pass as the maximum of id 136.
    if (value.getType() == PropertyType::INT) {
        return value.asInt() < descriptor.minimum.asInt() || value.asInt() > descriptor.maximum.asInt();
    }
    const f32 number = value.asFloat();
    // NaN compares false with both bounds, so without its own test it would count as inside.
    return std::isnan(number) || number < descriptor.minimum.asFloat() || number > descriptor.maximum.asFloat();
}

} // namespace

void validateProperty(const i32 id, const Property& value) {
    const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
    if (!descriptor) {
        throw propertyNotFound(String::fromInt(id));
    }
    const String name = getConfKey(*descriptor);
    if (descriptor->type == PropertyType::NONE) {
        throw propertyTypeMismatch(name + u" (it names a scene reference and holds no value)");
    }
    if (value.getType() != descriptor->type) {
        throw propertyTypeMismatch(name + u" (" + getPropertyTypeName(value.getType()) + u" given, " +
                                   getPropertyTypeName(descriptor->type) + u" expected)");
    }
    const bool numeric = descriptor->type == PropertyType::INT || descriptor->type == PropertyType::FLOAT;
    // This must follow the type check, since outsideRange picks the accessor for the bounds by the
    // value's type.
    if (numeric && descriptor->hasRange() && outsideRange(*descriptor, value)) {
        throw Exception(illegalPropertyValue(name, getConfSerialization(value)).message() + u" (Between " +
                        getConfSerialization(descriptor->minimum) + u" and " +
                        getConfSerialization(descriptor->maximum) + u")");
    }
}

} // namespace Tulmar::Vantor
