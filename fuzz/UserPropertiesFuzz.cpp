// A node's user-property text, as the scene export reads it into shading-point attributes.

#include "FuzzSupport.h"

#include "VantorMax/parsers/UserProperties.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    // The buffer reaches the export as wide characters: every four bytes make one, whatever their value.
    std::wstring text(size / sizeof(wchar_t), L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t unit = 0;
        for (size_t b = 0; b < sizeof(wchar_t); ++b) {
            unit |= uint32_t(data[i * sizeof(wchar_t) + b]) << (8 * b);
        }
        text[i] = wchar_t(unit);
    }
    for (const Tulmar::Vantor::UserProperty& property : Tulmar::Vantor::parseUserProperties(text)) {
        Tulmar::Fuzz::touch(property.name.data(), size_t(property.name.size()) * 2);
        Tulmar::Fuzz::touchValue(property.value);
    }
    return 0;
}
