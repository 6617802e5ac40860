/*
 * Converts between wide text and UTF-8, folds letter case for comparing names, and answers size
 * queries for caller-supplied buffers. Both directions of conversion use the same scalar-value
 * test and the same replacement character, so surrogates and values above 0x10FFFF pass through
 * neither way. The functions share no state and can run on several threads at once.
 */
#include "WideText.h"

#include <cstring>

namespace Tulmar::WinApi::Detail {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

bool isScalar(const char32_t c) {
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

// Expects a scalar value, as it checks nothing itself. U+20AC takes the three-byte branch: 0xE0 |
// 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void appendUtf8(std::string& out, const char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
} // namespace

std::string wideToUtf8(const std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t w : wide) {
        // One wchar_t is taken as one whole code point. Surrogate pairs are not joined: each half
        // becomes its own U+FFFD.
        const char32_t c = char32_t(w);
        appendUtf8(out, isScalar(c) ? c : REPLACEMENT);
    }
    return out;
}

std::optional<std::string> wideToUtf8Exact(const std::wstring_view wide) {
    for (const wchar_t w : wide) {
        if (!isScalar(char32_t(w))) {
            return std::nullopt;
        }
    }
    return wideToUtf8(wide);
}

std::wstring utf8ToWide(const std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        // The smallest value that needs this sequence length. It rejects overlong forms: C0 80
        // decodes to 0, which is below 0x80.
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            minimum = 0x10000;
        }
        // The length stays 0 for a stray continuation byte or a lead of F8 and above. The bounds
        // check must come before the loop, which would otherwise read past the end of a truncated
        // sequence.
        bool valid = length > 0 && i + size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (valid && (c < minimum || !isScalar(c))) {
            valid = false;
        }
        if (valid) {
            out += wchar_t(c);
            i += size_t(length);
        } else {
            out += wchar_t(REPLACEMENT);
            // Only the lead byte is skipped, so a good character right after a broken sequence
            // survives: E2 82 41 gives U+FFFD twice, then 'A'.
            ++i;
        }
    }
    return out;
}

wchar_t foldCase(const wchar_t c) {
    if (c >= L'A' && c <= L'Z') {
        return wchar_t(c + 0x20);
    }
    // 0xD7 is the multiplication sign, which has no lower case, though it sits among the Latin-1
    // capitals.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return wchar_t(c + 0x20);
    }
    if (c >= 0x410 && c <= 0x42F) {
        return wchar_t(c + 0x20);
    }
    // These Cyrillic capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) {
        return wchar_t(c + 0x50);
    }
    return c;
}

std::wstring foldCase(const std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = foldCase(c);
    }
    return out;
}

DWORD copyOrNeeded(const std::wstring_view value, const LPWSTR buffer, const DWORD capacity) {
    // A result greater than the value's length is how callers recognise that nothing was copied.
    // "abc" with capacity 3 returns 4; with capacity 4 it is copied and 3 is returned.
    if (buffer == nullptr || value.size() + 1 > capacity) {
        return DWORD(value.size() + 1);
    }
    std::memcpy(buffer, value.data(), value.size() * sizeof(wchar_t));
    buffer[value.size()] = L'\0';
    return DWORD(value.size());
}

} // namespace Tulmar::WinApi::Detail
