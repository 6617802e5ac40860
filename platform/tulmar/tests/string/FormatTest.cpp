/*
 * Pins the exact text of the formatting functions: shortened strings, hexadecimal numbers, memory
 * sizes, grouped counts, durations, timestamps and the memory report. Most tests walk a table of
 * inputs and expected strings and stream the input on failure. Fixed times and statistics are
 * passed in where possible; calls that use live values are checked only by length or prefix.
 */
#include "tulmar/string/Format.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using Str::EllipsisPosition;

namespace {

struct EllipsizeCase {
    const char16_t* text;
    // Counted in UTF-16 units and includes the three dots, so 26 leaves 23 units of the text.
    i32 maxLength;
    EllipsisPosition position;
    const char16_t* expected;
};

} // namespace

TEST(Format, EllipsizeKeepsTheChosenPartWithinTheLength) {
    // For MIDDLE the units left after the dots are split between both ends: 25 - 3 = 22 gives 11
    // and 11. A maximum of 3 leaves no room for text beside the dots, so the text is cut plainly
    // to `abc`. In the surrogate rows, 8 - 3 = 5 would cut after the first half of the pair, so
    // only `abcd` is kept and the result has 7 units.
    const EllipsizeCase cases[] = {
        {u"short", 26, EllipsisPosition::END, u"short"},
        {u"exactly ten", 11, EllipsisPosition::MIDDLE, u"exactly ten"},
        {u"[Off] A rather long rollout title", 26, EllipsisPosition::END, u"[Off] A rather long rol..."},
        {u"[Off] A rather long rollout title", 26, EllipsisPosition::START, u"...ther long rollout title"},
        {u"/home/user/luts/a/very/long/folder/name/here", 25, EllipsisPosition::MIDDLE, u"/home/user/...r/name/here"},
        {u"abcdefghij", 9, EllipsisPosition::MIDDLE, u"abc...hij"},
        {u"abcdefghij", 3, EllipsisPosition::MIDDLE, u"abc"},
        {u"abcdefghij", 0, EllipsisPosition::END, u""},
        {u"", 5, EllipsisPosition::END, u""},
        // A surrogate pair at the cut stays whole (the result is then one unit shorter).
        {u"abcd\U0001F600efgh", 8, EllipsisPosition::END, u"abcd..."},
        {u"abcd\U0001F600efgh", 9, EllipsisPosition::END, u"abcd\U0001F600..."},
        {u"abcdefg\U0001F600h", 5, EllipsisPosition::START, u"...h"},
        {u"abcdefg\U0001F600h", 6, EllipsisPosition::START, u"...\U0001F600h"},
    };
    for (const EllipsizeCase& c : cases) {
        const String result = Str::ellipsize(c.text, c.maxLength, c.position);
        EXPECT_EQ(result, String(c.expected)) << String(c.text) << " / " << c.maxLength;
        EXPECT_LE(result.size(), std::max(c.maxLength, 0));
    }
}

TEST(Format, HexadecimalDigitsWithAndWithoutPrefix) {
    EXPECT_EQ(Str::toHexadecimal(0x1A2B3C4D, true), String(u"0x1A2B3C4D"));
    EXPECT_EQ(Str::toHexadecimal(0x1A2B3C4D), String(u"1A2B3C4D"));
    EXPECT_EQ(Str::toHexadecimal(0, true), String(u"0x0"));
    // All 64 bits are printed, while smaller values get no leading zeros.
    EXPECT_EQ(Str::toHexadecimal(~u64(0)), String(u"FFFFFFFFFFFFFFFF"));
}

TEST(Format, MemorySizesInBinaryUnits) {
    // Below 1024 the count is printed whole, from there on with two decimals: 1536 / 1024 = 1.50.
    // The largest u64 is just under 16 EB and rounds up to it, so no larger unit is needed.
    const std::pair<u64, const char16_t*> cases[] = {
        {0, u"0 B"},
        {1023, u"1023 B"},
        {1024, u"1.00 KB"},
        {1536, u"1.50 KB"},
        {u64(5) << 20, u"5.00 MB"},
        {(u64(9) << 30) / 4, u"2.25 GB"},
        {u64(3) << 40, u"3.00 TB"},
        {~u64(0), u"16.00 EB"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Str::getFormattedMemorySize(bytes), String(expected)) << bytes;
    }
}

TEST(Format, CountsGroupThousands) {
    // The sign must not count as a digit, or -999 would get a comma. INT64_MIN has no positive
    // counterpart in i64, so digits cannot be taken from a plainly negated value.
    const std::pair<i64, const char16_t*> cases[] = {
        {0, u"0"},
        {999, u"999"},
        {1000, u"1,000"},
        {1234567, u"1,234,567"},
        {-12000, u"-12,000"},
        {-999, u"-999"},
        {INT64_MIN, u"-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Str::getFormatted(value), String(expected)) << value;
    }
}

TEST(Format, DurationsAsHoursMinutesSeconds) {
    // Milliseconds are cut off, not rounded: 999 is still zero seconds. 3723000 ms is 3600 + 120 +
    // 3 seconds. Hours run past 99 without wrapping into days, and a minus sign stands once in
    // front.
    const std::tuple<i64, char16_t, const char16_t*> cases[] = {
        {0, u':', u"00:00:00"},       {999, u':', u"00:00:00"},        {3723000, u':', u"01:02:03"},
        {3723000, u'.', u"01.02.03"}, {360000000, u':', u"100:00:00"}, {-61000, u':', u"-00:01:01"},
    };
    for (const auto& [ms, separator, expected] : cases) {
        EXPECT_EQ(Str::getTime(ms, separator), String(expected)) << ms;
    }
}

TEST(Format, TimestampsByFlags) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so month 0 must print as 01.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 4;
    time.tm_sec = 3;
    const std::pair<i32, const char16_t*> cases[] = {
        {Str::TIMESTAMP_DATE, u"2026-01-05"}, {Str::TIMESTAMP_TIME, u"09:04:03"},
        {3, u"2026-01-05 09:04:03"},          {Str::TIMESTAMP_TIME | Str::TIMESTAMP_MILLISECONDS, u"09:04:03.007"},
        {7, u"2026-01-05 09:04:03.007"},
    };
    for (const auto& [flags, expected] : cases) {
        // The 7 passed here is the millisecond part, printed as 007 when its flag is set; it is
        // unrelated to the flag value 7 in the table.
        EXPECT_EQ(Str::formatTimestamp(time, 7, flags), String(expected)) << flags;
    }
    // Now, in the same shape.
    EXPECT_EQ(Str::getCurrentTimestamp(3).size(), 19);
}

TEST(Format, MemoryStatisticsReport) {
    MemoryStatistics statistics;
    // 3 * 2^29 bytes is 1.5 GB, and 2^31 is 2 GB.
    statistics.processUsed = u64(3) << 29;
    statistics.processPeak = u64(1) << 31;
    statistics.systemFree = u64(1) << 30;
    statistics.systemTotal = u64(16) << 30;
    EXPECT_EQ(Str::getFormattedMemoryStatistics(u"Vantor + 3ds Max", statistics),
              String(u"Vantor + 3ds Max memory usage: 1.50 GB (peak 2.00 GB)\n"
                     u"System memory: 1.00 GB free of 16.00 GB\n"));
    // A figure that could not be obtained is reported as `unknown` and leaves the rest of the
    // report in place.
    statistics.processPeak = NONE;
    statistics.systemFree = NONE;
    EXPECT_EQ(Str::getFormattedMemoryStatistics(u"T", statistics),
              String(u"T memory usage: 1.50 GB (peak unknown)\nSystem memory: unknown free of 16.00 GB\n"));
    EXPECT_TRUE(Str::getFormattedMemoryStatistics(u"Now").startsWith(u"Now memory usage: "));
}
