/*
 * Turns numbers, byte counts, times and over-long strings into display text. The functions keep no
 * state between calls. Memory statistics and the current time are fetched by thin functions that
 * pass them on to siblings doing only the formatting, so those siblings depend on nothing but
 * their arguments. Lengths are counted in UTF-16 units, which is why the cutting helpers look out
 * for surrogate pairs.
 */
#include "tulmar/string/Format.h"

#include <chrono>
#include <cstdio>

namespace Tulmar::Str {

namespace {

const String ELLIPSIS(u"...");

bool isLowSurrogate(const char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isHighSurrogate(const char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

/// `count` units from the start, one less when that would cut a surrogate pair.
String head(const String& text, i32 count) {
    // The bounds come first because both `text[count - 1]` and `text[count]` are read; a cut at
    // either end of the text cannot split a pair.
    if (count > 0 && count < text.size() && isHighSurrogate(text[count - 1]) && isLowSurrogate(text[count])) {
        --count;
    }
    return text.substring(0, count);
}

/// `count` units from the end, one less when that would cut a surrogate pair.
String tail(const String& text, i32 count) {
    i32 from = text.size() - count;
    if (count > 0 && from > 0 && isLowSurrogate(text[from]) && isHighSurrogate(text[from - 1])) {
        // Moving the start forward drops the orphaned low half, so the result gets shorter, not
        // longer.
        ++from;
    }
    return text.substring(from);
}

String twoDigits(const i64 value) {
    String text = String::fromInt(value);
    return text.size() < 2 ? String(u"0") + text : text;
}

// `width` is a minimum: 7 with width 3 gives "007", while a longer number is kept whole.
String padded(const i64 value, const i32 width) {
    String text = String::fromInt(value);
    return text.size() < width ? String(width - text.size(), u'0') + text : text;
}

} // namespace

String ellipsize(const String& text, const i32 maxLength, const EllipsisPosition position) {
    if (text.size() <= maxLength) {
        return text;
    }
    // With no room for the dots and at least one unit of text, the text is just cut: "abcdef" with
    // a limit of 3 gives "abc". A negative limit counts as 0.
    if (maxLength <= ELLIPSIS.size()) {
        return head(text, std::max(maxLength, 0));
    }
    const i32 kept = maxLength - ELLIPSIS.size();
    switch (position) {
    case EllipsisPosition::START:
        return ELLIPSIS + tail(text, kept);
    case EllipsisPosition::END:
        return head(text, kept) + ELLIPSIS;
    case EllipsisPosition::MIDDLE:
        break;
    }
    // An odd unit goes to the front: a limit of 10 keeps 7 units, 4 before the dots and 3 after.
    // The result can fall short of the limit where a surrogate pair had to be left out.
    const i32 front = (kept + 1) / 2;
    return head(text, front) + ELLIPSIS + tail(text, kept - front);
}

String toHexadecimal(const u64 value, const bool prefix) {
    char buffer[24];
    // The longest result is "0x", 16 digits and the terminator, 19 characters, so the buffer
    // cannot overflow. The cast makes the argument match `%llX` whatever type u64 stands for.
    std::snprintf(buffer, sizeof(buffer), prefix ? "0x%llX" : "%llX", static_cast<unsigned long long>(value));
    return String::fromAscii(buffer);
}

String getFormattedMemorySize(const u64 bytes) {
    static const char* const UNITS[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024) {
        return String::fromUInt(bytes) + String(u" B");
    }
    f64 value = f64(bytes) / 1024.0;
    i32 unit = 0;
    // The first division has already given KB, so `unit` 0 is "KB". 1048576 bytes start as 1024 KB
    // and become 1 MB. The bound of 5 keeps the index on the last entry, "EB".
    while (value >= 1024.0 && unit < 5) {
        value /= 1024.0;
        ++unit;
    }
    return String::fromDouble(value, 2) + String(u" ") + String::fromAscii(UNITS[unit]);
}

String getFormatted(const i64 value) {
    // The magnitude as unsigned, so the smallest i64 has one too.
    const u64 magnitude = value < 0 ? u64(0) - u64(value) : u64(value);
    const String digits = String::fromUInt(magnitude);
    String result(value < 0 ? u"-" : u"");
    for (i32 i = 0; i < digits.size(); ++i) {
        // The digits still to come decide where a comma goes: 1234567 gets one before index 1 (6
        // left) and index 4 (3 left). Index 0 is left out so that "123" gets no leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result += u',';
        }
        result += digits[i];
    }
    return result;
}

String getFormattedMemoryStatistics(const String& title) {
    return getFormattedMemoryStatistics(title, getMemoryStatistics());
}

String getFormattedMemoryStatistics(const String& title, const MemoryStatistics& statistics) {
    const auto size = [](const Optional<u64>& bytes) {
        return bytes ? getFormattedMemorySize(*bytes) : String(u"unknown");
    };
    return title + String(u" memory usage: ") + size(statistics.processUsed) + String(u" (peak ") +
           size(statistics.processPeak) + String(u")\nSystem memory: ") + size(statistics.systemFree) +
           String(u" free of ") + size(statistics.systemTotal) + String(u"\n");
}

String getCurrentTimestamp(const i32 flags) {
    // Read once, so that the seconds and the milliseconds belong to the same instant.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    return formatTimestamp(local, i32(sinceEpoch % 1000), flags);
}

String formatTimestamp(const std::tm& time, const i32 milliseconds, const i32 flags) {
    String result;
    if (flags & TIMESTAMP_DATE) {
        // `tm_year` counts from 1900 and `tm_mon` from 0.
        result += padded(time.tm_year + 1900, 4) + String(u"-") + twoDigits(time.tm_mon + 1) + String(u"-") +
                  twoDigits(time.tm_mday);
    }
    if (flags & TIMESTAMP_TIME) {
        if (!result.isEmpty()) {
            result += u' ';
        }
        result +=
            twoDigits(time.tm_hour) + String(u":") + twoDigits(time.tm_min) + String(u":") + twoDigits(time.tm_sec);
        // Milliseconds are a suffix of the time, so their flag has no effect without
        // TIMESTAMP_TIME.
        if (flags & TIMESTAMP_MILLISECONDS) {
            result += String(u".") + padded(milliseconds, 3);
        }
    }
    return result;
}

String getTime(const i64 milliseconds, const char16_t separator) {
    const u64 magnitude = milliseconds < 0 ? u64(0) - u64(milliseconds) : u64(milliseconds);
    // Hours are not wrapped into days: 90000000 ms gives 25 hours. A remainder below one second is
    // dropped.
    const u64 totalSeconds = magnitude / 1000;
    const String sep(1, separator);
    return String(milliseconds < 0 ? u"-" : u"") + twoDigits(i64(totalSeconds / 3600)) + sep +
           twoDigits(i64(totalSeconds / 60 % 60)) + sep + twoDigits(i64(totalSeconds % 60));
}

} // namespace Tulmar::Str
