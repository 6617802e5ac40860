#include "maxsdk/Strings.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace {

/// Plug-ins write formats with the Windows meaning of the wide printf family: %s and %c take wide
/// text, %hs/%S and %hc/%C narrow text. This system's wide printf reads %s as narrow text, so the
/// conversions are rewritten to the explicit forms (%ls, %lc, %s, %c) that mean the same everywhere.
std::wstring portableFormat(const wchar_t* format) {
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        out += *p;
        if (*p != L'%') {
            continue;
        }
        ++p;
        while (*p && std::wcschr(L"-+ #0123456789.*", *p)) {
            out += *p++;
        }
        bool narrow = false;
        if (*p == L'h' && (p[1] == L's' || p[1] == L'c')) {
            narrow = true;
            ++p;
        } else if ((*p == L'l' || *p == L'w') && (p[1] == L's' || p[1] == L'c')) {
            ++p; // explicitly wide: the same as plain
        }
        if (!*p) {
            break;
        }
        switch (*p) {
        case L's':
        case L'c':
            out += narrow ? std::wstring(1, *p) : std::wstring(L"l") + *p;
            break;
        case L'S':
        case L'C':
            out += wchar_t(*p + (L'a' - L'A'));
            break;
        default:
            out += *p;
        }
    }
    return out;
}

} // namespace

std::wstring MaxStandIn::formatWide(const wchar_t* format, va_list args) {
    if (!format) {
        return std::wstring();
    }
    const std::wstring portable = portableFormat(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = std::vswprintf(buffer.data(), buffer.size(), portable.c_str(), copy);
        va_end(copy);
        if (n >= 0 && size_t(n) < buffer.size()) {
            return std::wstring(buffer.data(), size_t(n));
        }
        // vswprintf reports truncation only as failure: grow until it fits or give up at 1M.
        if (buffer.size() >= (1u << 20)) {
            return std::wstring();
        }
        buffer.resize(buffer.size() * 4);
    }
}

void WStr::printf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    mText = MaxStandIn::formatWide(format, args);
    va_end(args);
}
