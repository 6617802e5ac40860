/*
 * Converts between text and simple values through the base library's serializers, turning the
 * exceptions of a failed parse into a false result.
 */
#include "VantorMax/core/TextConversions.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/ExportString.h"
#include "tulmar/string/SimpleTextDeserializer.h"

namespace Tulmar::Vantor {

namespace {
template <typename T> bool readWhole(const String& text, T& value) {
    try {
        SimpleTextDeserializer reader(text, u" ");
        const T read = reader.read<T>();
        // The whole text must be one value: "12 7" reads 12, is not at its end and is refused.
        if (!reader.atEnd()) {
            return false;
        }
        // Assigned only after the end check, so a failed conversion leaves the caller's value as
        // it was.
        value = read;
        return true;
    } catch (const Exception&) {
        return false;
    }
}
} // namespace

bool textToUInt(const String& text, u32& value) {
    return readWhole(text, value);
}

bool textToBool(const String& text, bool& value) {
    return readWhole(text, value);
}

String floatToText(const f32 value) {
    SimpleTextSerializer writer(u" ");
    writer.write(value);
    return writer.getResult();
}

String optionalStringValueOr(const Optional<String>& text, const std::string_view fallback) {
    return text ? *text : String::fromAscii(fallback);
}

String readExportedToken(std::wistream& stream) {
    return Str::readExportedString(stream);
}

} // namespace Tulmar::Vantor
