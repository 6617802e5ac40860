#include "VantorMax/parsers/UserProperties.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace Tulmar::Vantor {

Stack<UserProperty> parseUserProperties(const std::wstring_view text) {
    Stack<UserProperty> properties;
    // Lines are cut without a stream: most nodes have no user properties, and a stream's set-up costs more than
    // the rest of a node's attributes.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos) {
            continue;
        }
        std::wstring valueText(line.substr(equals + 1));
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
        properties.push({String(std::wstring(line.substr(0, equals))).trim().toLower(), value});
    }
    return properties;
}

} // namespace Tulmar::Vantor
