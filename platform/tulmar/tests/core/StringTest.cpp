/*
 * Pins down the behaviour of a string made of UTF-16 units: conversion to and from UTF-8, wide and
 * ASCII text, number parsing and formatting, splitting, searching, case folding and streaming.
 * Most tests run a table of inputs with expected results through one loop and attach the input to
 * a failure. Conversions come in a lenient form that substitutes U+FFFD and a strict form that
 * returns an error in an Expected. Parsers answer NONE for text they refuse, so a refusal cannot
 * be confused with a parsed zero.
 */
#include "tulmar/core/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using namespace Tulmar;

namespace {

String units(std::initializer_list<char16_t> list) {
    return String(std::u16string(list));
}

} // namespace

// Each row is checked in both directions, with the lenient and strict functions agreeing on valid
// input. The rows touch the limits of the encoding: U+FFFF is the last code point held by one
// unit, and U+10FFFF, the last of all, needs the pair DBFF DFFF.
TEST(String, Utf8AndUtf16ConvertBothWays) {
    struct Case {
        std::string_view utf8;
        String utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"K\xC3\xBChl", u"K\u00FChl"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xEF\xBF\xBF", units({0xFFFF})},
        {"\xF0\x9F\x98\x80", units({0xD83D, 0xDE00})},
        {"\xF4\x8F\xBF\xBF", units({0xDBFF, 0xDFFF})},
        {std::string_view("a\0b", 3), units({u'a', 0, u'b'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(String::fromUtf8(c.utf8), c.utf16);
        const Expected<String> strict = String::fromUtf8Strict(c.utf8);
        ASSERT_TRUE(strict);
        EXPECT_EQ(*strict, c.utf16);
        const Expected<std::string> back = c.utf16.toUtf8();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.utf8);
        EXPECT_EQ(c.utf16.asUtf8(), c.utf8);
    }
}

// The lenient result holds one U+FFFD per rejected byte, not one per broken sequence. The encoded
// surrogate ED A0 80 therefore gives three, while E2 followed by "(x" gives one and keeps both
// following characters. The strict function refuses the same inputs with a fixed message.
TEST(String, InvalidUtf8IsReplacedOrRefused) {
    const char16_t R = 0xFFFD;
    struct Case {
        const char* why;
        std::string_view utf8;
        String lenient;
    };
    const Case cases[] = {
        {"bad lead byte", "\xFF", units({R})},
        {"overlong slash", "\xC0\xAF", units({R, R})},
        {"encoded surrogate", "\xED\xA0\x80", units({R, R, R})},
        {"truncated at end", "\xE2\x82", units({R, R})},
        {"continuation missing", "\xE2(x", units({R, u'(', u'x'})},
        {"above U+10FFFF", "a\xF4\x90\x80\x80", units({u'a', R, R, R, R})},
        {"five-byte form", "\xF8\x88\x80\x80\x80", units({R, R, R, R, R})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(String::fromUtf8(c.utf8), c.lenient);
        const Expected<String> strict = String::fromUtf8Strict(c.utf8);
        ASSERT_FALSE(strict);
        EXPECT_EQ(strict.error(), String(u"The text is not valid UTF-8."));
    }
}

// The reported position counts UTF-16 units from zero and names the first lone surrogate. In D83D
// DE00 D83D the first two units form a valid pair, so the error is at 2. A low surrogate before a
// high one is no pair: both units are lone and each is replaced.
TEST(String, LoneSurrogatesAreReportedAsUnencodable) {
    struct Case {
        String text;
        const char16_t* error;
        std::string replaced;
    };
    const Case cases[] = {
        {units({u'a', 0xDC00}), u"The text cannot be encoded as UTF-8: lone surrogate at position 1.", "a\xEF\xBF\xBD"},
        {units({0xD83D, u'x'}), u"The text cannot be encoded as UTF-8: lone surrogate at position 0.", "\xEF\xBF\xBDx"},
        {units({0xD83D, 0xDE00, 0xD83D}), u"The text cannot be encoded as UTF-8: lone surrogate at position 2.",
         "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {units({0xDE00, 0xD83D}), u"The text cannot be encoded as UTF-8: lone surrogate at position 0.",
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const Expected<std::string> utf8 = c.text.toUtf8();
        ASSERT_FALSE(utf8);
        EXPECT_EQ(utf8.error(), String(c.error));
        EXPECT_EQ(c.text.asUtf8(), c.replaced);
        // Neither a lone high surrogate nor half of a valid pair may leak into wide text: the
        // first becomes U+FFFD, the second is merged with its partner into one character.
        EXPECT_EQ(c.text.toWide().find(wchar_t(0xD83D)), std::wstring::npos);
    }
}

TEST(String, WideAndAsciiConversions) {
    const std::wstring wide = L"K\u00FChl \U0001F600";
    const String text(wide);
    EXPECT_EQ(text, String(u"K\u00FChl \U0001F600"));
    EXPECT_EQ(text.size(), 7); // the emoji takes two units
    EXPECT_EQ(text.toWide(), wide);
    // Values beyond U+10FFFF, including the one made from -1, become one U+FFFD each instead of
    // being cut down to 16 bits.
    EXPECT_EQ(String(std::wstring{wchar_t(0x110000), wchar_t(-1)}), units({0xFFFD, 0xFFFD}));
    // A lone surrogate has to be gone by the time the text is wide again; this checks the round
    // trip, not which of the two steps replaces it.
    EXPECT_EQ(String(std::wstring{wchar_t(0xD800)}).toWide(), std::wstring{wchar_t(0xFFFD)});
    // A null pointer counts as empty text.
    EXPECT_EQ(String(static_cast<const wchar_t*>(nullptr)), String());

    // The byte E9 must widen to 00E9. Where char is signed, a plain conversion would extend the
    // sign and give FFE9.
    EXPECT_EQ(String::fromAscii("a\xE9"), units({u'a', 0xE9}));
    // Each unit outside ASCII becomes one underscore, so the emoji leaves two.
    EXPECT_EQ(text.toAscii(), "K_hl __");
}

// Parsing takes the whole text or nothing: surrounding blanks and one sign are accepted, while
// trailing characters, a second sign, a hexadecimal prefix and the full-width digit U+FF11 are
// refused. Values just past the limits give NONE instead of wrapping or saturating.
TEST(String, ParsesNumbers) {
    struct IntCase {
        const char16_t* text;
        Optional<i64> value;
    };
    const IntCase ints[] = {
        {u"42", 42},
        {u" -7 ", -7},
        {u"+5", 5},
        {u"+-5", NONE},
        {u"--5", NONE},
        {u"+", NONE},
        {u"5x", NONE},
        {u"", NONE},
        {u"  ", NONE},
        {u"0x10", NONE},
        {u"\uFF11", NONE},
        {u"9223372036854775807", std::numeric_limits<i64>::max()},
        {u"-9223372036854775808", std::numeric_limits<i64>::min()},
        {u"9223372036854775808", NONE},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(String(c.text).toInt(), c.value) << String(c.text);
    }

    // The unsigned parser allows a plus but refuses a minus altogether, even for "-0", whose value
    // would fit.
    struct UIntCase {
        const char16_t* text;
        Optional<u64> value;
    };
    const UIntCase uints[] = {
        {u"18446744073709551615", std::numeric_limits<u64>::max()},
        {u"18446744073709551616", NONE},
        {u"+1", 1u},
        {u"-1", NONE},
        {u"-0", NONE},
    };
    for (const UIntCase& c : uints) {
        EXPECT_EQ(String(c.text).toUInt(), c.value) << String(c.text);
    }

    struct DoubleCase {
        const char16_t* text;
        Optional<f64> value;
    };
    const DoubleCase doubles[] = {
        {u"0.1", 0.1},    {u"-2.5e3", -2500.0}, {u".5", 0.5},     {u"5.", 5.0},
        {u"1e400", NONE}, {u"abc", NONE},       {u"1.5.2", NONE}, {u"+-1.0", NONE},
    };
    for (const DoubleCase& c : doubles) {
        EXPECT_EQ(String(c.text).toDouble(), c.value) << String(c.text);
    }
    EXPECT_EQ(String(u"3.4e38").toFloat(), 3.4e38f);
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, so the narrowing has
    // to be checked and not yield infinity.
    EXPECT_EQ(String(u"1e39").toFloat(), NONE);
}

TEST(String, FormatsNumbers) {
    struct Case {
        String text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {String::fromInt(-12), u"-12"},
        {String::fromInt(std::numeric_limits<i64>::min()), u"-9223372036854775808"},
        {String::fromUInt(std::numeric_limits<u64>::max()), u"18446744073709551615"},
        {String::fromFloat(0.1f), u"0.1"},
        {String::fromDouble(0.1), u"0.1"},
        {String::fromDouble(1e21), u"1e+21"},
        {String::fromDouble(2.5, 2), u"2.50"},
        {String::fromDouble(-1.0 / 3.0, 3), u"-0.333"},
        {String::fromDouble(7.0, 0), u"7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, String(c.expected));
    }
    // Fixed notation of the largest doubles needs far more than a few hundred digits.
    const String huge = String::fromDouble(-std::numeric_limits<f64>::max(), 100);
    // Sign, 309 digits before the point, the point and 100 decimals make 411 units.
    EXPECT_EQ(huge.size(), 1 + 309 + 1 + 100);
    EXPECT_TRUE(huge.startsWith(u"-17976931348623157"));
    // The largest double is a whole number, so all requested decimals are zero.
    EXPECT_TRUE(huge.endsWith(String(100, u'0')));
}

// Text made without a digit count must parse back to the identical value, including the smallest
// subnormals and the largest finite numbers.
TEST(String, NumbersRoundTripExactly) {
    const f64 doubles[] = {0.0, -0.0, 1.0 / 3.0, 6.02214076e23, 5e-324, std::numeric_limits<f64>::max(), -123.456};
    for (const f64 value : doubles) {
        const Optional<f64> back = String::fromDouble(value).toDouble();
        ASSERT_TRUE(back) << value;
        // -0.0 compares equal to 0.0, so only the sign bit shows whether the minus survived.
        EXPECT_EQ(std::signbit(*back), std::signbit(value));
        EXPECT_EQ(*back, value);
    }
    const f32 floats[] = {0.1f, 1.0f / 3.0f, std::numeric_limits<f32>::denorm_min(), 16777217.0f, -3.4e38f};
    for (const f32 value : floats) {
        EXPECT_EQ(String::fromFloat(value).toFloat(), value);
    }
    const i64 ints[] = {0, -1, std::numeric_limits<i64>::min(), std::numeric_limits<i64>::max()};
    for (const i64 value : ints) {
        EXPECT_EQ(String::fromInt(value).toInt(), value);
    }
}

// Units other than ASCII letters, digits and underscores turn into underscores. A leading digit
// gets one in front instead of being replaced ("3d" becomes "_3d"), and empty text becomes "_" so
// that the result is never empty.
TEST(String, ToIdentifier) {
    struct Case {
        const char16_t* text;
        const char16_t* identifier;
    };
    const Case cases[] = {
        {u"abc", u"abc"},        {u"a b-c", u"a_b_c"}, {u"3d", u"_3d"}, {u"", u"_"},
        {u"K\u00FChl", u"K_hl"}, {u"_x9", u"_x9"},     {u"__", u"__"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).toIdentifier(), String(c.identifier)) << String(c.text);
    }
}

// KEEP_EMPTY returns one piece more than there are separators, so empty text still gives one empty
// piece, while SKIP_EMPTY gives none. An empty separator matches nowhere and returns the text
// whole.
TEST(String, SplitModes) {
    using Mode = String::SplitMode;
    struct Case {
        const char16_t* text;
        const char16_t* separator;
        Mode mode;
        Stack<String> parts;
    };
    const Case cases[] = {
        {u"a,b,,c", u",", Mode::KEEP_EMPTY, {u"a", u"b", u"", u"c"}},
        {u"a,b,,c", u",", Mode::SKIP_EMPTY, {u"a", u"b", u"c"}},
        {u",a,", u",", Mode::KEEP_EMPTY, {u"", u"a", u""}},
        {u",a,", u",", Mode::SKIP_EMPTY, {u"a"}},
        {u"", u",", Mode::KEEP_EMPTY, {u""}},
        {u"", u",", Mode::SKIP_EMPTY, {}},
        {u"a::b:c", u"::", Mode::KEEP_EMPTY, {u"a", u"b:c"}},
        {u"abc", u"", Mode::KEEP_EMPTY, {u"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).split(c.separator, c.mode), c.parts) << String(c.text);
    }
    // Empty pieces still get their separators; joining no pieces gives empty text.
    EXPECT_EQ(String::join({u"a", u"", u"b"}, u", "), String(u"a, , b"));
    EXPECT_EQ(String::join({}, u","), String());
}

TEST(String, TrimAndReplaceAll) {
    EXPECT_EQ(String(u"  a b \t\r\n").trim(), String(u"a b"));
    // Trimming also covers blanks outside ASCII: the ideographic space U+3000 and the no-break
    // space U+00A0.
    EXPECT_EQ(String(u"\u3000x\u00A0").trim(), String(u"x"));
    EXPECT_EQ(String(u" \t ").trim(), String());

    struct Case {
        const char16_t* text;
        const char16_t* from;
        const char16_t* to;
        const char16_t* expected;
    };
    // Matches are taken from left to right without overlap, so "aaaa" with "aa" to "a" gives "aa"
    // and is not reduced further. An empty search text leaves the input unchanged.
    const Case cases[] = {
        {u"aaa", u"a", u"bb", u"bbbbbb"}, // replacements are not searched again
        {u"abcabc", u"bc", u"", u"aa"},   {u"aaaa", u"aa", u"a", u"aa"}, {u"abc", u"", u"x", u"abc"},
        {u"abc", u"d", u"x", u"abc"},     {u"", u"a", u"b", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).replaceAll(c.from, c.to), String(c.expected)) << String(c.text);
    }
}

// Order and equality ignore case for Latin and Cyrillic letters too, and a text that is a prefix
// of the other comes first. U+00D7 and U+00F7 lie 0x20 apart just like the letter pairs around
// them, so folding by that distance alone would wrongly make them equal. U+0401 and U+0451 are a
// pair at the different distance 0x50.
TEST(String, CaseInsensitiveOrder) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool less;
        bool equal;
    };
    const Case cases[] = {
        {u"abc", u"ABD", true, false},
        {u"ABD", u"abc", false, false},
        {u"a", u"A", false, true},
        {u"ab", u"ABC", true, false},
        {u"\u00C4rger", u"\u00E4rgerlich", true, false},
        {u"\u041F\u0420\u0418\u0412\u0415\u0422", u"\u043F\u0440\u0438\u0432\u0435\u0442", false, true},
        {u"\u0401", u"\u0451", false, true},
        {u"\u00D7", u"\u00F7", true, false}, // the multiplication sign is no letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.a).asUtf8() + " / " + String(c.b).asUtf8());
        EXPECT_EQ(String::lessCi(c.a, c.b), c.less);
        EXPECT_EQ(String(c.a).equalsCi(c.b), c.equal);
    }
    EXPECT_EQ(String(u"\u00C4b\u0419").toLower(), String(u"\u00E4b\u0439"));
    EXPECT_EQ(String(u"\u00E4b\u0439\u0451").toUpper(), String(u"\u00C4B\u0419\u0401"));
}

TEST(String, ComparesByUnits) {
    EXPECT_EQ(String(u"ab"), String(u"ab"));
    EXPECT_NE(String(u"ab"), String(u"ab "));  // length counts
    EXPECT_NE(units({u'a', 0}), String(u"a")); // so does an embedded zero
    // Case-sensitive order follows the unit values: B is 0x42 and a is 0x61.
    EXPECT_LT(String(u"B"), String(u"a"));
    EXPECT_LT(String(u"a"), String(u"ab"));
}

TEST(String, SearchAndPieces) {
    const String text(u"one two one");
    EXPECT_EQ(text.find(u"one"), 0);
    EXPECT_EQ(text.find(u"one", 1), 8);
    // The text has 11 units, so a start of 12 lies past the end and finds nothing; a negative
    // start likewise gives -1 and is not moved to 0.
    EXPECT_EQ(text.find(u"one", 12), -1);
    EXPECT_EQ(text.find(u"one", -1), -1);
    EXPECT_EQ(text.findLast(u"one"), 8);
    EXPECT_EQ(text.findLast(u"three"), -1);
    EXPECT_TRUE(text.contains(u"two"));
    EXPECT_TRUE(text.startsWith(u"one "));
    EXPECT_TRUE(text.endsWith(u" one"));
    EXPECT_FALSE(text.endsWith(u"two"));
    EXPECT_EQ(text.substring(4, 3), String(u"two"));
    EXPECT_EQ(text.substring(8), String(u"one"));
    // A start beyond the end gives empty text, not an error.
    EXPECT_EQ(text.substring(20, 2), String());
    EXPECT_EQ(text.substring(-3, 3), String(u"one"));
    // Quoting only puts a quotation mark at each end; one inside the text is not escaped.
    EXPECT_EQ(String(u"a\"b").quoted(), String(u"\"a\"b\""));
    EXPECT_EQ(String(3, u'x'), String(u"xxx"));
    // A negative repeat count is treated as zero.
    EXPECT_EQ(String(-1, u'x'), String());
}

// Output writes the text as wide characters. Extraction skips leading blanks and line breaks and
// reads up to the next one, so the three words arrive one by one and a fourth read at the end of
// the input puts the stream into its failed state.
TEST(String, WideStreams) {
    std::wostringstream out;
    out << String(u"K\u00FChl \U0001F600");
    EXPECT_EQ(out.str(), L"K\u00FChl \U0001F600");

    std::wistringstream in(L"  first \u20AC2\nthird");
    String a;
    String b;
    String c;
    String d;
    in >> a >> b >> c;
    EXPECT_EQ(a, String(u"first"));
    EXPECT_EQ(b, String(u"\u20AC2"));
    EXPECT_EQ(c, String(u"third"));
    EXPECT_FALSE(in >> d);
}
