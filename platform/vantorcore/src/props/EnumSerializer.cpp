/*
 * Translates enumeration values between Int properties and their names, using the item table in
 * mItems. Text that fits no value gives an empty Property, which callers must check for.
 */
#include "vantor/props/EnumSerializer.h"

#include <algorithm>

namespace Tulmar::Vantor {

String EnumSerializer::toText(const Property& value) const {
    return mItems.toText(i64(value.asInt()));
}

Property EnumSerializer::fromText(const String& text) const {
    const String trimmed = text.trim();
    const bool decimal =
        !trimmed.isEmpty() && std::all_of(trimmed.units().begin(), trimmed.units().end(),
                                          [](const char16_t unit) { return unit >= u'0' && unit <= u'9'; });
    // Digits are taken as the number itself without a look at the items. Text such as "-1" is not
    // all digits and can only match as a name.
    if (decimal) {
        const Optional<u64> number = trimmed.toUInt();
        // A number too large for an Int stands for no value.
        return number && *number <= u64(INT32_MAX) ? Property(i32(*number)) : Property();
    }
    for (const Tulmar::EnumSerializer::Item& item : mItems.items()) {
        if (item.name == trimmed) {
            return Property(i32(item.value));
        }
    }
    return Property();
}

Stack<String> EnumSerializer::getNames() const {
    Stack<String> names;
    for (const Tulmar::EnumSerializer::Item& item : mItems.items()) {
        names.push(item.name);
    }
    return names;
}

} // namespace Tulmar::Vantor
