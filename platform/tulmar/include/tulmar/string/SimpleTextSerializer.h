#pragma once

#include "tulmar/string/EnumSerializer.h"
#include "tulmar/string/Serializer.h"

#include <type_traits>

namespace Tulmar {

/// Whether the text serializers write and expect the names given with values.
enum VariableNamesMode : i32 {
    /// Names are neither written nor expected: "12 true".
    NO_VARIABLE_NAMES = 0,
    /// A named value is written as name=value and its name is checked on reading: "count=12 on=true".
    VARIABLE_NAMES = 1,
};

namespace Detail {
template <typename T> struct IsStack : std::false_type {};
template <typename T> struct IsStack<Stack<T>> : std::true_type { using Item = T; };

/// The value types the text serializers write and read.
template <typename T>
constexpr bool IS_SERIAL_VALUE =
    std::is_same_v<T, bool> || std::is_same_v<T, i16> || std::is_same_v<T, u16> || std::is_same_v<T, i32> ||
    std::is_same_v<T, u32> || std::is_same_v<T, i64> || std::is_same_v<T, u64> || std::is_same_v<T, f32> ||
    std::is_same_v<T, f64> || std::is_same_v<T, String>;
} // namespace Detail

/// Writes values as text, one item each, joined by the separator. The form is fixed:
/// integers in decimal; floats and doubles in the shortest text that reads back to the same
/// number ("0.1", "1e+30", "nan", "-inf"); bools as "true"/"false"; strings in the quoted
/// export form; enumerations by name; a Stack as its count followed by its items;
/// `begin`/`end` as "{" and "}". With VARIABLE_NAMES a named item is written as name=value.
class SimpleTextSerializer final : public ISerializer {
public:
    explicit SimpleTextSerializer(String separator = String(u" "), VariableNamesMode mode = NO_VARIABLE_NAMES);

    /// Writes one value; `name` (letters, digits, '_' and '.') is used in VARIABLE_NAMES mode.
    template <typename T> void write(const T& value, const String& name = String()) {
        if constexpr (Detail::IsStack<T>::value) {
            writeItem(name, String::fromInt(value.size()));
            for (const auto& item : value) {
                write(item);
            }
        } else {
            static_assert(Detail::IS_SERIAL_VALUE<T>, "the text serializer has no form for this type");
            writeItem(name, toText(value));
        }
    }
    /// Writes the name that `names` gives `value`.
    void writeEnum(i64 value, const EnumSerializer& names, const String& name = String());
    /// Opens and closes a group of values.
    void begin(const String& name = String());
    void end();

    /// Everything written so far.
    const String& getResult() const { return mResult; }

    void writeInt(const String& name, i64 value) override { write(value, name); }
    void writeUInt(const String& name, u64 value) override { write(value, name); }
    void writeFloat(const String& name, f32 value) override { write(value, name); }
    void writeDouble(const String& name, f64 value) override { write(value, name); }
    void writeBool(const String& name, bool value) override { write(value, name); }
    void writeString(const String& name, const String& value) override { write(value, name); }

private:
    static String toText(bool value);
    static String toText(i64 value);
    static String toText(u64 value);
    static String toText(i32 value) { return toText(i64(value)); }
    static String toText(u32 value) { return toText(u64(value)); }
    static String toText(i16 value) { return toText(i64(value)); }
    static String toText(u16 value) { return toText(u64(value)); }
    static String toText(f32 value);
    static String toText(f64 value);
    static String toText(const String& value);

    void writeItem(const String& name, const String& text);

    String mSeparator;
    VariableNamesMode mMode;
    String mResult;
    bool mEmpty = true;
};

} // namespace Tulmar
