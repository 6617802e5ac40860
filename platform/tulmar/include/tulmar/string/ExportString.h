#pragma once

#include "tulmar/core/Exception.h"
#include "tulmar/core/String.h"

#include <istream>

namespace Tulmar::Str {

/// Raised when exported text cannot be read back.
class ReadExportedStringException : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void throwReadExportedStringException(const String& message);

/// `text` in double quotes, with every '"' and '\' preceded by a '\'. Any text, the empty
/// one included, reads back unchanged with `readExportedString`.
String getExportString(const String& text);
/// The items' export strings joined by ",", readable by `readExportedStringArray`.
String getExportStringArray(const Stack<String>& items);

/// Reads one item after skipping white space: a quoted item (to the next unescaped '"', a
/// '\' making the next character literal) or a bare word (to the next white space or the
/// end). Throws ReadExportedStringException("Incorrectly escaped string") when the stream
/// ends inside a quoted item.
String readExportedString(std::wistream& stream);
/// Reads items separated by "," (white space around them skipped) until an item is not
/// followed by ","; the rest of the stream is left unread. An empty stream gives no items.
/// In a list a bare word also ends at ",", so "a, b ,c" holds three items.
Stack<String> readExportedStringArray(std::wistream& stream);

} // namespace Tulmar::Str
