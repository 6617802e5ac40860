#pragma once

// UTF-8 conversions for the host's files, command line and messages (wide text is UTF-32 here).

#include <string>
#include <string_view>

namespace MaxStandIn {

/// Malformed sequences become U+FFFD.
std::wstring fromUtf8(std::string_view text);
/// Units that are not characters (surrogates, values above U+10FFFF) become U+FFFD.
std::string toUtf8(std::wstring_view text);

} // namespace MaxStandIn
