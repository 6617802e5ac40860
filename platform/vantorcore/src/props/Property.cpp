/*
 * Implements a value that holds one of several types, or nothing, in a variant. Bool, Int and
 * Float convert into each other on reading, while the other types have to be read as exactly what
 * they are. A read that does not fit throws an Exception naming both types.
 */
#include "vantor/props/Property.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/ConfSerialization.h"

#include <cmath>
#include <ostream>

namespace Tulmar::Vantor {

namespace {

// Indexed by the variant's alternative, so the order here has to match the order of the
// alternatives in mValue. A mismatch would make getType name the wrong type and the accessors
// fail.
constexpr PropertyType TYPE_BY_INDEX[] = {
    PropertyType::NONE,       PropertyType::INT,       PropertyType::FLOAT,      PropertyType::BOOL,
    PropertyType::VEC3,       PropertyType::STRING,    PropertyType::VEC3_ARRAY, PropertyType::FLOAT_ARRAY,
    PropertyType::VEC2_ARRAY, PropertyType::INT_ARRAY, PropertyType::BOOL_ARRAY, PropertyType::STRING_ARRAY,
};

[[noreturn]] void throwCannotRead(const PropertyType held, const PropertyType wanted) {
    throw Exception(String(u"A property of type ") + getPropertyTypeName(held) + u" cannot be read as " +
                    getPropertyTypeName(wanted) + u".");
}

} // namespace

// The alpha is cleared because the text form carries only r, g and b: a kept alpha would not
// survive saving and reading back.
Property::Property(Stack<Rgb> values) {
    for (Rgb& value : values) {
        value.a = 0.f;
    }
    mValue = std::move(values);
}

PropertyType Property::getType() const {
    return TYPE_BY_INDEX[mValue.index()];
}

// The reference points into this Property and ends with it or with the next change of its value.
template <typename T> const T& Property::get(const PropertyType wanted) const {
    if (const T* value = std::get_if<T>(&mValue)) {
        return *value;
    }
    throwCannotRead(getType(), wanted);
}

bool Property::asBool() const {
    switch (getType()) {
    case PropertyType::BOOL:
        return std::get<bool>(mValue);
    case PropertyType::INT:
        return std::get<i32>(mValue) != 0;
    // NaN counts as true, since it compares unequal to zero.
    case PropertyType::FLOAT:
        return std::get<f32>(mValue) != 0.f;
    default:
        throwCannotRead(getType(), PropertyType::BOOL);
    }
}

i32 Property::asInt() const {
    switch (getType()) {
    case PropertyType::INT:
        return std::get<i32>(mValue);
    case PropertyType::BOOL:
        return std::get<bool>(mValue) ? 1 : 0;
    case PropertyType::FLOAT: {
        // Converting a float outside the int range (or NaN) is undefined, so clamp first.
        const f64 value = std::trunc(f64(std::get<f32>(mValue)));
        if (std::isnan(value)) {
            return 0;
        }
        return i32(std::clamp(value, f64(INT32_MIN), f64(INT32_MAX)));
    }
    default:
        throwCannotRead(getType(), PropertyType::INT);
    }
}

f32 Property::asFloat() const {
    switch (getType()) {
    case PropertyType::FLOAT:
        return std::get<f32>(mValue);
    case PropertyType::INT:
        // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
        return f32(std::get<i32>(mValue));
    case PropertyType::BOOL:
        return std::get<bool>(mValue) ? 1.f : 0.f;
    default:
        throwCannotRead(getType(), PropertyType::FLOAT);
    }
}

Rgb Property::asRgb() const {
    return get<Rgb>(PropertyType::VEC3);
}

const String& Property::asString() const {
    return get<String>(PropertyType::STRING);
}

const Stack<Rgb>& Property::asVec3Array() const {
    return get<Stack<Rgb>>(PropertyType::VEC3_ARRAY);
}

const Stack<f32>& Property::asFloatArray() const {
    return get<Stack<f32>>(PropertyType::FLOAT_ARRAY);
}

const Stack<Vector2>& Property::asVec2Array() const {
    return get<Stack<Vector2>>(PropertyType::VEC2_ARRAY);
}

const Stack<i32>& Property::asIntArray() const {
    return get<Stack<i32>>(PropertyType::INT_ARRAY);
}

const Stack<bool>& Property::asBoolArray() const {
    return get<Stack<bool>>(PropertyType::BOOL_ARRAY);
}

const Stack<String>& Property::asStringArray() const {
    return get<Stack<String>>(PropertyType::STRING_ARRAY);
}

std::ostream& operator<<(std::ostream& stream, const Property& value) {
    return stream << getPropertyTypeName(value.getType()) << '(' << getConfSerialization(value) << ')';
}

} // namespace Tulmar::Vantor
