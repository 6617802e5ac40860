#pragma once

// Conversions and comparisons of wide text shared by the stand-in's sources (not public).

#include "winapi/Base.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tulmar::WinApi::Detail {

/// Code points that are not Unicode scalar values become U+FFFD.
std::string wideToUtf8(std::wstring_view wide);
/// None when the text holds a code point that is not a Unicode scalar value, for uses (file names) where a
/// replacement would name something else.
std::optional<std::string> wideToUtf8Exact(std::wstring_view wide);
/// Invalid UTF-8 sequences become U+FFFD.
std::wstring utf8ToWide(std::string_view utf8);

/// Simple case folding of ASCII, Latin-1 and Cyrillic letters, the way Windows compares names.
wchar_t foldCase(wchar_t c);
std::wstring foldCase(std::wstring_view text);

/// The Windows "copy or say how much is needed" contract: when `value` and a terminator fit into
/// `capacity` characters, copies them and returns the length; otherwise returns length + 1 and
/// leaves the buffer untouched.
DWORD copyOrNeeded(std::wstring_view value, LPWSTR buffer, DWORD capacity);

} // namespace Tulmar::WinApi::Detail
