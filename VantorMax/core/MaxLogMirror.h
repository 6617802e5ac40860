#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// Entries longer than this reach the 3ds Max log shortened.
inline constexpr i32 MAX_LOG_ENTRY_LENGTH = 400;

/// The 3ds Max log entry for a warning or error line: "VANTOR ERROR: " or "VANTOR : " and the text, every backslash
/// turned into "/" and every line feed into a blank; over MAX_LOG_ENTRY_LENGTH characters it keeps the first 396
/// and ends in "...". The entry is handed to the log as an argument, never as its format, so "%" needs no escape.
String maxLogEntryText(const String& text, bool isError);

/// Posts the entry for `text` to the 3ds Max log on the main thread; nothing when no main thread runs.
void mirrorToMaxLog(const String& text, bool isError);

} // namespace Tulmar::Vantor
