#include "maxsdk/Strings.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

void WStr::printf(const wchar_t* format, ...) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0 && size_t(n) < buffer.size()) {
            mText.assign(buffer.data(), size_t(n));
            return;
        }
        // vswprintf reports truncation only as failure; grow until it fits or give up at 1M.
        if (buffer.size() >= (1u << 20)) {
            mText.clear();
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}
