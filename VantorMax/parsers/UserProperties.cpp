#include "VantorMax/parsers/UserProperties.h"

#include <sstream>
#include <string>

namespace Tulmar::Vantor {

Stack<UserProperty> parseUserProperties(const std::wstring_view text) {
    Stack<UserProperty> properties;
    std::wistringstream lines{std::wstring(text)};
    std::wstring line;
    while (std::getline(lines, line, L'\n')) {
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) {
            continue;
        }
        std::wstring valueText = line.substr(equals + 1);
        for (wchar_t& c : valueText) {
            c = c == L',' ? L' ' : c;
        }
        std::wistringstream numbers(valueText);
        f32 x = 0.f;
        if (!(numbers >> x)) {
            continue;
        }
        Rgb value(x, x, x, x);
        f32 y = 0.f;
        f32 z = 0.f;
        if (numbers >> y >> z) {
            value = Rgb(x, y, z, x);
        }
        properties.push({String(line.substr(0, equals).c_str()).trim().toLower(), value});
    }
    return properties;
}

} // namespace Tulmar::Vantor
