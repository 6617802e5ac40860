#include "tulmar/string/EnumSerializer.h"

namespace Tulmar {

EnumSerializer::EnumSerializer(const std::initializer_list<Item> items)
    : mItems(items) {}

String EnumSerializer::toText(const i64 value) const {
    for (const Item& item : mItems) {
        if (item.value == value) {
            return item.name;
        }
    }
    return String::fromInt(value);
}

Optional<i64> EnumSerializer::fromText(const String& text) const {
    for (const Item& item : mItems) {
        if (item.name == text) {
            return item.value;
        }
    }
    // Only the exact form toText writes: no blanks, no '+'.
    if (text.isEmpty() || text.trim().size() != text.size() || text[0] == u'+') {
        return NONE;
    }
    return text.toInt();
}

} // namespace Tulmar
