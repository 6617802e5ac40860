/*
 * Provides the two Windows text conversion calls, for UTF-8 only. Each call first has its
 * arguments checked, then views the input, converts all of it into a temporary string, and finally
 * either reports the size or copies the result. The flags are ignored, so malformed input turns
 * into U+FFFD instead of failing the call. A return of 0 means failure, with the reason in the
 * thread's last error.
 */
#include <windows.h>

#include "../base/WideText.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

/// The input as a view: `length` -1 runs to and includes the terminator.
template <typename Char> std::basic_string_view<Char> inputOf(const Char* text, const int length) {
    // Any negative length is treated like -1. The terminator is then converted and counted as
    // well: "abc" with -1 and capacity 0 answers 4. With an explicit length, the output gets no
    // terminator unless the input holds one.
    if (length < 0) {
        return std::basic_string_view<Char>(text, std::char_traits<Char>::length(text) + 1);
    }
    return std::basic_string_view<Char>(text, size_t(length));
}

/// The Windows "size needed, or copy when it fits" answer.
template <typename Char> int answer(const std::basic_string<Char>& converted, Char* out, const int capacity) {
    if (capacity == 0) {
        return int(converted.size());
    }
    // The result is copied whole or not at all, so a buffer that is too small is left untouched.
    if (size_t(capacity) < converted.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, converted.data(), converted.size() * sizeof(Char));
    return int(converted.size());
}

bool refused(const UINT codePage, const void* input, const int length, const void* output, const int capacity) {
    // Refusing a length of 0 keeps the return value clear: accepted input has at least one
    // character and so never converts to an empty result.
    if (codePage != CP_UTF8 || input == nullptr || length == 0 || capacity < 0 || (capacity > 0 && !output)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

} // namespace

extern "C" int MultiByteToWideChar(const UINT CodePage, DWORD, const LPCSTR lpMultiByteStr, const int cbMultiByte,
                                   const LPWSTR lpWideCharStr, const int cchWideChar) {
    if (refused(CodePage, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar)) {
        return 0;
    }
    return answer(Tulmar::WinApi::Detail::utf8ToWide(inputOf(lpMultiByteStr, cbMultiByte)), lpWideCharStr, cchWideChar);
}

extern "C" int WideCharToMultiByte(const UINT CodePage, DWORD, const LPCWSTR lpWideCharStr, const int cchWideChar,
                                   char* const lpMultiByteStr, const int cbMultiByte, LPCSTR, BOOL* lpUsedDefaultChar) {
    if (refused(CodePage, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte)) {
        return 0;
    }
    // No default character is ever substituted, as a unit that cannot be encoded becomes U+FFFD,
    // so the flag is cleared up front.
    if (lpUsedDefaultChar) {
        *lpUsedDefaultChar = FALSE;
    }
    return answer(Tulmar::WinApi::Detail::wideToUtf8(inputOf(lpWideCharStr, cchWideChar)), lpMultiByteStr, cbMultiByte);
}
