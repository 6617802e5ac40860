/*
 * Turns a C++ type into a small table of function pointers, so that code holding values as
 * std::any can compare, save and load them without knowing their type. `valueTypeInfo` builds the
 * table. Its save and load entries unwrap the std::any and pass the value to `saveValue` or
 * `loadValue`, which choose a branch at compile time and recurse into optionals, stacks and
 * components. The two must mirror each other branch by branch, since the names they build are the
 * saved format. `isSerializable` decides beforehand whether a type gets these entries at all.
 */
#pragma once

#include "tulmar/core/Exception.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/data/TypeName.h"
#include "tulmar/string/Serializer.h"

#include <any>
#include <limits>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Tulmar::DataObjects {

class GroupObject;

namespace Detail {

/// What the type database needs to know of a property's value type: its identity, how two stored values
/// compare, and how a value is saved and loaded (null for a type that cannot be).
struct ValueTypeInfo {
    std::type_index type;
    bool (*equals)(const std::any& a, const std::any& b);
    // Null together with `load`, so callers must check before calling.
    void (*save)(ISerializer& serializer, const String& name, const std::any& value);
    // `value` must already hold an object of this type, because loading writes into it in place.
    void (*load)(IDeserializer& deserializer, const String& name, std::any& value);

    String name() const { return getTypeNameFromTypeIndex(type); }
    // The type alone decides equality, since the functions follow from it.
    friend bool operator==(const ValueTypeInfo& a, const ValueTypeInfo& b) { return a.type == b.type; }
};

// The values of a nested group are saved under "<property>.<nested property>".
void saveGroupValues(ISerializer& serializer, const GroupObject& group, const String& prefix);
void loadGroupValues(IDeserializer& deserializer, GroupObject& group, const String& prefix);

template <typename T> inline constexpr bool IS_OPTIONAL = false;
template <typename T> inline constexpr bool IS_OPTIONAL<Optional<T>> = true;
template <typename T> inline constexpr bool IS_STACK = false;
template <typename T> inline constexpr bool IS_STACK<Stack<T>> = true;

// Tests only that the members can be named; their types are not looked at.
template <typename T>
concept HasRgba = requires(T v) {
    v.r;
    v.g;
    v.b;
    v.a;
};
template <typename T>
concept HasXy = requires(T v) {
    v.x;
    v.y;
};
template <typename T>
concept HasXyz = HasXy<T> && requires(T v) {
    v.z;
};

// Wrappers are as serializable as their content: Optional<Stack<f32>> asks about Stack<f32>, then
// f32, and gives true.
template <typename T> constexpr bool isSerializable() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, String>) {
        return true;
    } else if constexpr (IS_OPTIONAL<T> || IS_STACK<T>) {
        return isSerializable<typename T::value_type>();
    } else if constexpr (std::is_class_v<T> && std::is_base_of_v<GroupObject, T>) {
        return true;
    } else {
        return HasRgba<T> || HasXy<T>;
    }
}

// std::in_range compares by value, without sign conversion: for a u8, both 300 and -1 throw
// instead of wrapping to 44 and 255.
template <typename N> N checkedNarrow(const auto value, const String& name) {
    if (!std::in_range<N>(value)) {
        throw Exception(String(u"The saved value of ") + name.quoted() + u" is out of range.");
    }
    return N(value);
}

template <typename T> void saveValue(ISerializer& out, const String& name, const T& value) {
    // bool has to come before the integer branches, as it is an unsigned integral type too and
    // would be written with writeUInt.
    if constexpr (std::is_same_v<T, bool>) {
        out.writeBool(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        out.writeInt(name, i64(value));
    } else if constexpr (std::is_same_v<T, f32>) {
        out.writeFloat(name, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.writeDouble(name, f64(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out.writeInt(name, i64(value));
    } else if constexpr (std::is_integral_v<T>) {
        out.writeUInt(name, u64(value));
    } else if constexpr (std::is_same_v<T, String>) {
        out.writeString(name, value);
    } else if constexpr (IS_OPTIONAL<T>) {
        // The flag has its own name, so the content can use the plain one; an empty optional
        // writes the flag only.
        out.writeBool(name + u".present", value.has_value());
        if (value) {
            saveValue(out, name, *value);
        }
    } else if constexpr (IS_STACK<T>) {
        // A stack "w" of two floats becomes "w.count" = 2, "w.0" and "w.1".
        out.writeInt(name + u".count", value.size());
        for (i32 i = 0; i < value.size(); ++i) {
            saveValue(out, name + u"." + String::fromInt(i), value[i]);
        }
    } else if constexpr (std::is_base_of_v<GroupObject, T>) {
        saveGroupValues(out, value, name + u".");
    } else if constexpr (HasRgba<T>) {
        saveValue(out, name + u".r", value.r);
        saveValue(out, name + u".g", value.g);
        saveValue(out, name + u".b", value.b);
        saveValue(out, name + u".a", value.a);
    } else {
        // Whatever matched no earlier branch lands here, so a type without x and y fails to
        // compile.
        saveValue(out, name + u".x", value.x);
        saveValue(out, name + u".y", value.y);
        if constexpr (HasXyz<T>) {
            saveValue(out, name + u".z", value.z);
        }
    }
}

template <typename T> void loadValue(IDeserializer& in, const String& name, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = in.readBool(name);
    } else if constexpr (std::is_enum_v<T>) {
        // Checks the range of the underlying type only; a number that matches no enumerator is
        // accepted.
        value = T(checkedNarrow<std::underlying_type_t<T>>(in.readInt(name), name));
    } else if constexpr (std::is_same_v<T, f32>) {
        value = in.readFloat(name);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = T(in.readDouble(name));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        value = checkedNarrow<T>(in.readInt(name), name);
    } else if constexpr (std::is_integral_v<T>) {
        value = checkedNarrow<T>(in.readUInt(name), name);
    } else if constexpr (std::is_same_v<T, String>) {
        value = in.readString(name);
    } else if constexpr (IS_OPTIONAL<T>) {
        // Drops the old content first, so a saved empty optional replaces a filled one.
        value.reset();
        if (in.readBool(name + u".present")) {
            loadValue(in, name, value.emplace());
        }
    } else if constexpr (IS_STACK<T>) {
        const i64 count = in.readInt(name + u".count");
        if (count < 0 || count > std::numeric_limits<i32>::max()) {
            throw Exception(String(u"The saved entry count of ") + name.quoted() + u" is out of range.");
        }
        // Loading replaces the old entries. If a later entry throws, those read so far stay in
        // `value`.
        value.clear();
        // Entries are read one by one, so a damaged count fails on the first missing entry instead of
        // reserving memory for it.
        for (i64 i = 0; i < count; ++i) {
            loadValue(in, name + u"." + String::fromInt(i), value.emplace());
        }
    } else if constexpr (std::is_base_of_v<GroupObject, T>) {
        loadGroupValues(in, value, name + u".");
    } else if constexpr (HasRgba<T>) {
        loadValue(in, name + u".r", value.r);
        loadValue(in, name + u".g", value.g);
        loadValue(in, name + u".b", value.b);
        loadValue(in, name + u".a", value.a);
    } else {
        loadValue(in, name + u".x", value.x);
        loadValue(in, name + u".y", value.y);
        if constexpr (HasXyz<T>) {
            loadValue(in, name + u".z", value.z);
        }
    }
}

// any_cast on a pointer gives null for another type or an empty std::any, so a mismatch compares
// unequal, and so do two empty ones.
template <typename T> bool equalAnyValues(const std::any& a, const std::any& b) {
    const T* left = std::any_cast<T>(&a);
    const T* right = std::any_cast<T>(&b);
    return left && right && *left == *right;
}

// Requires `value` to hold exactly a T; the any_cast result is dereferenced unchecked.
template <typename T> void saveAnyValue(ISerializer& out, const String& name, const std::any& value) {
    saveValue(out, name, *std::any_cast<T>(&value));
}

template <typename T> void loadAnyValue(IDeserializer& in, const String& name, std::any& value) {
    loadValue(in, name, *std::any_cast<T>(&value));
}

// Each type has one table, built on first use and kept until the program ends, so the reference
// can be stored.
template <typename T> const ValueTypeInfo& valueTypeInfo() {
    // With `if constexpr`, `saveValue` and `loadValue` are never instantiated for an unsupported
    // type, which would not compile.
    if constexpr (isSerializable<T>()) {
        static const ValueTypeInfo info{typeid(T), &equalAnyValues<T>, &saveAnyValue<T>, &loadAnyValue<T>};
        return info;
    } else {
        static const ValueTypeInfo info{typeid(T), &equalAnyValues<T>, nullptr, nullptr};
        return info;
    }
}

} // namespace Detail

} // namespace Tulmar::DataObjects
