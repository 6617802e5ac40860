#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"

#include <iosfwd>
#include <string_view>

namespace Tulmar::Vantor {

/// The value written in the base library's text form; false when the text is not one.
bool textToUInt(const String& text, u32& value);
bool textToBool(const String& text, bool& value);
/// The shortest text that reads back to the same float.
String floatToText(f32 value);

/// The string when there is one, else `fallback`.
String optionalStringValueOr(const Optional<String>& text, std::string_view fallback);

/// One token of the UI-state file: a bare word up to white space, or a double-quoted text in which a backslash
/// makes the next character literal. Throws "Incorrectly escaped string" when the quote is never closed.
String readExportedToken(std::wistream& stream);

} // namespace Tulmar::Vantor
