/*
 * Writes values as a row of text items in the form SimpleTextDeserializer reads. Everything passes
 * through writeItem, which adds the separator and, in VARIABLE_NAMES mode, `name=`. Braces are
 * items too and get separators like the rest: with ", " a group p holding x = 5 becomes `p={, x=5,
 * }`.
 */
#include "tulmar/string/SimpleTextSerializer.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/ExportString.h"

namespace Tulmar {

namespace {

// Has to accept the same units as isNameUnit in the deserializer, which would otherwise stop
// inside the name.
bool isValidName(const String& name) {
    if (name.isEmpty()) {
        return false;
    }
    for (const char16_t unit : name.units()) {
        const bool valid = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'.';
        if (!valid) {
            return false;
        }
    }
    return true;
}

} // namespace

SimpleTextSerializer::SimpleTextSerializer(String separator, const VariableNamesMode mode)
    : mSeparator(std::move(separator))
    , mMode(mode) {}

void SimpleTextSerializer::writeEnum(const i64 value, const EnumSerializer& names, const String& name) {
    writeItem(name, names.toText(value));
}

void SimpleTextSerializer::begin(const String& name) {
    writeItem(name, String(u"{"));
}

void SimpleTextSerializer::end() {
    writeItem(String(), String(u"}"));
}

String SimpleTextSerializer::toText(const bool value) {
    return String(value ? u"true" : u"false");
}

String SimpleTextSerializer::toText(const i64 value) {
    return String::fromInt(value);
}

String SimpleTextSerializer::toText(const u64 value) {
    return String::fromUInt(value);
}

String SimpleTextSerializer::toText(const f32 value) {
    return String::fromFloat(value);
}

String SimpleTextSerializer::toText(const f64 value) {
    return String::fromDouble(value);
}

String SimpleTextSerializer::toText(const String& value) {
    return Str::getExportString(value);
}

void SimpleTextSerializer::writeItem(const String& name, const String& text) {
    const bool named = mMode == VARIABLE_NAMES && !name.isEmpty();
    // A name the reader could not tell from the value would make the text unreadable.
    if (named && !isValidName(name)) {
        throw Exception(String(u"\"") + name + String(u"\" cannot be written as a variable name."));
    }
    // A flag and not a test of mResult, because an unnamed first item with empty text must still
    // be followed by a separator.
    if (!mEmpty) {
        mResult += mSeparator;
    }
    mEmpty = false;
    if (named) {
        mResult += name + String(u"=");
    }
    mResult += text;
}

} // namespace Tulmar
