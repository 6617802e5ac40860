#include "EmbeddedFiles.h"

namespace Tulmar::Vantor::Bootstrap {

std::wstring decodeUtf16Le(const std::span<const std::byte> bytes) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = wchar_t(std::to_integer<unsigned>(bytes[i]) | std::to_integer<unsigned>(bytes[i + 1]) << 8);
        if constexpr (sizeof(wchar_t) > 2) {
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            if (low && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
                text.back() = wchar_t(0x10000 + ((text.back() - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
        }
        text.push_back(unit);
    }
    return text;
}

} // namespace Tulmar::Vantor::Bootstrap
