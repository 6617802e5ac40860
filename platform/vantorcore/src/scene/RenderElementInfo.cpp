/*
 * Converts a render element description to text and back. serializeToString() writes four parts,
 * and deserialize() expects the same four in the same order, checks each and returns an error text
 * instead of throwing for malformed input. ElementTypeWrapper holds either nothing or a value
 * tagged with kind 1, 2 or 3.
 */
#include "vantor/scene/RenderElementInfo.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/ExportString.h"

#include <sstream>

namespace Tulmar::Vantor {

ElementTypeWrapper::ElementTypeWrapper(const i32 alternative, const i32 value) {
    // Kind 0, the empty type, comes from the default constructor only; passing it here ends in
    // TULMAR_STOP().
    switch (alternative) {
    case 1:
        mValue = Code<1>{value};
        return;
    case 2:
        mValue = Code<2>{value};
        return;
    case 3:
        mValue = Code<3>{value};
        return;
    }
    TULMAR_STOP();
}

i32 ElementTypeWrapper::value() const {
    return std::visit(
        [](const auto& code) {
            // The empty type has no value member and reports 0, which is also the only value
            // deserialize() accepts for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(code)>, std::monostate>) {
                return 0;
            } else {
                return code.value;
            }
        },
        mValue);
}

// The text is an export-string list: name, flags, type alternative, type value.
String RenderElementInfo::serializeToString() const {
    return Str::getExportStringArray(
        {mName, String::fromUInt(mFlags.bits()), String::fromInt(mType.alternative()), String::fromInt(mType.value())});
}

Expected<RenderElementInfo> RenderElementInfo::deserialize(const String& text) {
    Stack<String> items;
    try {
        std::wistringstream stream(text.toWide());
        items = Str::readExportedStringArray(stream);
        // Trailing white space is allowed, any other text after the list is not.
        stream >> std::ws;
        if (stream.peek() != std::wistringstream::traits_type::eof()) {
            return Unexpected(String(u"The render element description has text after its end."));
        }
    } catch (const Exception& e) {
        return Unexpected(String(u"The render element description cannot be read: ") + e.message());
    }
    if (items.size() != 4) {
        return Unexpected(String(u"The render element description must have 4 parts, not ") +
                          String::fromInt(items.size()) + u".");
    }
    const Optional<u64> flags = items[1].toUInt();
    const Optional<i64> alternative = items[2].toInt();
    const Optional<i64> value = items[3].toInt();
    // Parsed as 64 bits, so that 4294967296 is refused instead of wrapping to 0.
    if (!flags || *flags > 0xffffffffull) {
        return Unexpected(String(u"The render element flags are not a 32-bit number: ") + items[1].quoted() + u".");
    }
    if (!alternative || *alternative < 0 || *alternative > 3) {
        return Unexpected(String(u"The render element type kind must be 0 to 3: ") + items[2].quoted() + u".");
    }
    // The range is checked before the cast to i32 below, which would otherwise change large values
    // silently.
    if (!value || !std::in_range<i32>(*value) || (*alternative == 0 && *value != 0)) {
        return Unexpected(String(u"The render element type value is not valid: ") + items[3].quoted() + u".");
    }
    // Kind 0 must take the default constructor, as the other one stops on it.
    const ElementTypeWrapper type =
        *alternative == 0 ? ElementTypeWrapper() : ElementTypeWrapper(i32(*alternative), i32(*value));
    return RenderElementInfo(type, items[0], Flags<RenderElementFlag>::fromBits(u32(*flags)));
}

} // namespace Tulmar::Vantor
