#pragma once

#include "tulmar/core/String.h"

#include <initializer_list>
#include <type_traits>

namespace Tulmar {

/// Names for the values of an enumeration, e.g. 0/1/2 ↔ "translation", "rotation", "scale".
/// A value without a name is written as its decimal number, so every value survives a
/// round trip.
class EnumSerializer {
public:
    struct Item {
        i64 value;
        String name;
    };

    EnumSerializer(std::initializer_list<Item> items);

    /// The name of `value`, or its decimal number when it has none.
    String toText(i64 value) const;
    /// The value named `text`, or the value a decimal number stands for; none otherwise.
    Optional<i64> fromText(const String& text) const;

    template <typename E>
    requires std::is_enum_v<E> String toText(const E value)
    const { return toText(i64(value)); }

    const Stack<Item>& items() const { return mItems; }

private:
    Stack<Item> mItems;
};

} // namespace Tulmar
