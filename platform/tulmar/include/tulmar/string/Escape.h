#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Str {

/// A name usable as a file name on every system the files travel to: each of
/// \ / : * ? " < > | and every control character becomes '_'.
String escapeFilename(const String& name);

/// The text with & < > " ' replaced by their predefined XML entities.
String escapeXmlCharacters(const String& text);

} // namespace Tulmar::Str
