#include "tulmar/string/ExportString.h"

#include <cwctype>
#include <string>

namespace Tulmar::Str {

namespace {

/// The next character without consuming it; at the end it only sets eofbit (a plain peek
/// on a stream already at its end would also set failbit).
std::wint_t peekChar(std::wistream& stream) {
    return stream.eof() ? WEOF : stream.peek();
}

void skipWhitespace(std::wistream& stream) {
    while (true) {
        const std::wint_t next = peekChar(stream);
        if (next == WEOF || !std::iswspace(next)) {
            return;
        }
        stream.get();
    }
}

String readItem(std::wistream& stream, const bool commaEndsBareWord) {
    skipWhitespace(stream);
    std::wstring item;
    if (peekChar(stream) == L'"') {
        stream.get();
        while (true) {
            std::wint_t next = stream.get();
            if (next == L'\\') {
                next = stream.get();
            } else if (next == L'"') {
                break;
            }
            if (next == WEOF) {
                throwReadExportedStringException(u"Incorrectly escaped string");
            }
            item += wchar_t(next);
        }
    } else {
        while (true) {
            const std::wint_t next = peekChar(stream);
            if (next == WEOF || std::iswspace(next) || (commaEndsBareWord && next == L',')) {
                break;
            }
            item += wchar_t(stream.get());
        }
    }
    return String(item);
}

} // namespace

void throwReadExportedStringException(const String& message) {
    throw ReadExportedStringException(message);
}

String getExportString(const String& text) {
    std::u16string result = u"\"";
    for (const char16_t unit : text.units()) {
        if (unit == u'"' || unit == u'\\') {
            result += u'\\';
        }
        result += unit;
    }
    result += u'"';
    return String(std::move(result));
}

String getExportStringArray(const Stack<String>& items) {
    String result;
    for (i32 i = 0; i < items.size(); ++i) {
        if (i > 0) {
            result += u',';
        }
        result += getExportString(items[i]);
    }
    return result;
}

String readExportedString(std::wistream& stream) {
    return readItem(stream, false);
}

Stack<String> readExportedStringArray(std::wistream& stream) {
    Stack<String> items;
    skipWhitespace(stream);
    if (peekChar(stream) == WEOF) {
        return items;
    }
    while (true) {
        items.push(readItem(stream, true));
        skipWhitespace(stream);
        if (peekChar(stream) != L',') {
            return items;
        }
        stream.get();
    }
}

} // namespace Tulmar::Str
