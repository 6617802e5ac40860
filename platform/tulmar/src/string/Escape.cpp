#include "tulmar/string/Escape.h"

namespace Tulmar::Str {

String escapeFilename(const String& name) {
    static const std::u16string_view FORBIDDEN = u"\\/:*?\"<>|";
    std::u16string units = name.units();
    for (char16_t& unit : units) {
        if (unit < 0x20 || unit == 0x7F || FORBIDDEN.find(unit) != std::u16string_view::npos) {
            unit = u'_';
        }
    }
    return String(std::move(units));
}

String escapeXmlCharacters(const String& text) {
    std::u16string result;
    result.reserve(text.units().size());
    for (const char16_t unit : text.units()) {
        switch (unit) {
        case u'&':
            result += u"&amp;";
            break;
        case u'<':
            result += u"&lt;";
            break;
        case u'>':
            result += u"&gt;";
            break;
        case u'"':
            result += u"&quot;";
            break;
        case u'\'':
            result += u"&apos;";
            break;
        default:
            result += unit;
        }
    }
    return String(std::move(result));
}

} // namespace Tulmar::Str
