#pragma once

#include "maxsdk/Types.h"

#include <cstdarg>
#include <string>

/// The SDK's wide string.
class WStr {
public:
    WStr() = default;
    WStr(const wchar_t* text)
        : mText(text ? text : L"") {}
    WStr(std::wstring text)
        : mText(std::move(text)) {}

    const wchar_t* data() const { return mText.c_str(); }
    operator const wchar_t*() const { return mText.c_str(); }
    const std::wstring& str() const { return mText; }
    int Length() const { return int(mText.size()); }
    int length() const { return Length(); }
    bool isNull() const { return mText.empty(); }
    void Resize(const int n) { mText.resize(size_t(n < 0 ? 0 : n)); }
    wchar_t& operator[](const int i) { return mText[size_t(i)]; }
    wchar_t operator[](const int i) const { return mText[size_t(i)]; }
    /// printf-style formatting into the string, with the Windows meaning of %s and %c (wide text).
    void printf(const wchar_t* format, ...);
    WStr Substr(const int start, const int count) const { return WStr(mText.substr(size_t(start), size_t(count))); }
    int first(const wchar_t c) const {
        const size_t at = mText.find(c);
        return at == std::wstring::npos ? -1 : int(at);
    }
    int last(const wchar_t c) const {
        const size_t at = mText.rfind(c);
        return at == std::wstring::npos ? -1 : int(at);
    }
    WStr& operator+=(const WStr& other) {
        mText += other.mText;
        return *this;
    }
    friend WStr operator+(WStr a, const WStr& b) { return a += b; }
    friend bool operator==(const WStr& a, const WStr& b) { return a.mText == b.mText; }
    friend bool operator<(const WStr& a, const WStr& b) { return a.mText < b.mText; }

private:
    std::wstring mText;
};

using MSTR = WStr;
using TSTR = WStr;

namespace MaxStandIn {
/// Formats as the Windows wide printf family does (%s and %c are wide, %hs/%S narrow); empty when
/// the text would exceed a million characters.
std::wstring formatWide(const wchar_t* format, va_list args);
} // namespace MaxStandIn
