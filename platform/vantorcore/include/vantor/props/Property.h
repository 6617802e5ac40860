#pragma once

#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector2.h"
#include "vantor/props/PropertyType.h"

#include <variant>

namespace Tulmar::Vantor {

/// One setting's value: empty, a scalar, three floats, a text or an array of one of these.
///
/// The "as" readers convert between Int, Float and Bool (a float is truncated toward zero and clamped to the
/// 32-bit range, NaN reads as 0; a number is true when not 0); every other reader needs its own type and throws
/// Tulmar::Exception naming both types otherwise.
class Property {
public:
    /// The empty property.
    Property() = default;
    Property(i32 value)
        : mValue(value) {}
    Property(f32 value)
        : mValue(value) {}
    /// Stored as a float: properties have no double type.
    Property(f64 value)
        : mValue(f32(value)) {}
    Property(bool value)
        : mValue(value) {}
    /// A Vec3: the colour's fourth lane is not part of the value and is stored as 0.
    Property(const Rgb& value)
        : mValue(Rgb(value.r, value.g, value.b)) {}
    Property(String value)
        : mValue(std::move(value)) {}
    Property(const char16_t* value)
        : mValue(String(value)) {}
    /// Narrow text would otherwise turn into a Bool.
    Property(const char* value) = delete;
    /// Vec3 array; the fourth lanes are stored as 0.
    Property(Stack<Rgb> values);
    Property(Stack<f32> values)
        : mValue(std::move(values)) {}
    Property(Stack<Vector2> values)
        : mValue(std::move(values)) {}
    Property(Stack<i32> values)
        : mValue(std::move(values)) {}
    Property(Stack<bool> values)
        : mValue(std::move(values)) {}
    Property(Stack<String> values)
        : mValue(std::move(values)) {}

    PropertyType getType() const;
    bool isEmpty() const { return mValue.index() == 0; }

    bool asBool() const;
    i32 asInt() const;
    f32 asFloat() const;
    Rgb asRgb() const;
    const String& asString() const;
    const Stack<Rgb>& asVec3Array() const;
    const Stack<f32>& asFloatArray() const;
    const Stack<Vector2>& asVec2Array() const;
    const Stack<i32>& asIntArray() const;
    const Stack<bool>& asBoolArray() const;
    const Stack<String>& asStringArray() const;

    /// Same type and same value; floats compare by value, so a NaN is unequal to everything.
    friend bool operator==(const Property& a, const Property& b) { return a.mValue == b.mValue; }

private:
    template <typename T> const T& get(PropertyType wanted) const;

    std::variant<std::monostate, i32, f32, bool, Rgb, String, Stack<Rgb>, Stack<f32>, Stack<Vector2>, Stack<i32>,
                 Stack<bool>, Stack<String>>
        mValue;
};

/// For test output: the type name and the settings-file text.
std::ostream& operator<<(std::ostream& stream, const Property& value);

} // namespace Tulmar::Vantor
