#pragma once

#include "tulmar/core/MemoryStatistics.h"
#include "tulmar/core/String.h"

#include <ctime>

namespace Tulmar::Str {

/// Where `ellipsize` drops text.
enum class EllipsisPosition {
    START = 0,  ///< keep the end: "...of the text"
    END = 1,    ///< keep the beginning: "A long ti..."
    MIDDLE = 2, ///< keep both ends: "/home/us...file.cube"
};

/// Shortens `text` to at most `maxLength` units by replacing the dropped part with "...".
/// Text that fits is returned unchanged; a `maxLength` too small for the ellipsis gives the
/// first `maxLength` units. A surrogate pair is never split.
String ellipsize(const String& text, i32 maxLength, EllipsisPosition position = EllipsisPosition::MIDDLE);

/// Upper-case hexadecimal digits of `value`, with a "0x" prefix when `prefix` is set.
String toHexadecimal(u64 value, bool prefix = false);

/// A byte count in binary units: "512 B", "1.50 KB", "2.25 GB" (two decimals above bytes).
String getFormattedMemorySize(u64 bytes);

/// A count with its thousands grouped by commas: "1,234,567", "-12,000".
String getFormatted(i64 value);

/// The memory report used in low-memory warnings, from this process's figures now:
/// "<title> memory usage: <used> (peak <peak>)\nSystem memory: <free> free of <total>\n",
/// each size as getFormattedMemorySize writes it, or "unknown" where the system gives none.
String getFormattedMemoryStatistics(const String& title);
String getFormattedMemoryStatistics(const String& title, const MemoryStatistics& statistics);

/// Flags of `getCurrentTimestamp`.
enum TimestampFlags : i32 {
    TIMESTAMP_DATE = 1,         ///< "2026-12-31"
    TIMESTAMP_TIME = 2,         ///< "09:05:07"
    TIMESTAMP_MILLISECONDS = 4, ///< ".042" after the time
};

/// The local date and/or time now, as `formatTimestamp` writes it.
String getCurrentTimestamp(i32 flags);
/// `time` (local, broken down) and `milliseconds` as selected by `flags`, date and time
/// joined by one blank.
String formatTimestamp(const std::tm& time, i32 milliseconds, i32 flags);

/// A duration in milliseconds as hours, minutes and seconds joined by `separator`:
/// 3723000 ms → "01:02:03" (hours have at least two digits; a negative duration gets "-").
String getTime(i64 milliseconds, char16_t separator = u':');

} // namespace Tulmar::Str
