#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <string_view>

namespace Tulmar::Detail {

/// The records of RFC 4180 CSV text in UTF-8: fields separated by ",", records by CRLF or LF,
/// quoted fields holding commas, doubled quotes and line breaks (a CRLF inside a field becomes
/// LF). A leading byte-order mark is skipped. None for invalid UTF-8, an unclosed quote, or
/// text between a closing quote and the next separator.
Optional<Stack<Stack<String>>> parseCsv(std::string_view utf8);

} // namespace Tulmar::Detail
