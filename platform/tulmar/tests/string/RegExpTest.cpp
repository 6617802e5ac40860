/*
 * Exercises the regular expression wrapper: searching with capture groups, matching a whole text,
 * ignoring case, and reporting a broken pattern. Positions and lengths are in UTF-16 units.
 */
#include "tulmar/string/RegExp.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

using namespace Tulmar;

TEST(RegExp, SearchFindsTheLastNumberWithLookahead) {
    // The lookahead rejects a number if another digit follows anywhere later, so in
    // `v2_cloud_34_final` the 2 is passed over for 34.
    const RegExp lastNumber(u"(-?\\d+)(?!.*\\d)");
    // In the last row the emoji takes two units and `frame` five, which puts the 7 at position 7.
    const std::tuple<const char16_t*, i32, const char16_t*> cases[] = {
        {u"smoke_0012", 6, u"0012"},
        {u"fire-12", 4, u"-12"},
        {u"v2_cloud_34_final", 9, u"34"},
        {u"\U0001F600frame7", 7, u"7"},
    };
    for (const auto& [text, position, number] : cases) {
        const Optional<RegExpMatch> match = lastNumber.search(text);
        ASSERT_TRUE(match) << String(text);
        EXPECT_EQ(match->position, position) << String(text);
        EXPECT_EQ(match->length, String(number).size()) << String(text);
        // Group 0 is the whole match and group 1 the bracketed part; here they are equal.
        ASSERT_EQ(match->groups.size(), 2);
        EXPECT_EQ(match->groups[0], String(number));
        EXPECT_EQ(match->groups[1], String(number));
    }
    EXPECT_FALSE(lastNumber.search(u"no digits"));
}

TEST(RegExp, FullMatchNeedsTheWholeText) {
    const RegExp frame(u"-?\\d+");
    const std::pair<const char16_t*, bool> cases[] = {
        {u"007", true}, {u"-3", true}, {u"", false}, {u"7a", false}, {u"a7", false}, {u"--3", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(frame.fullMatch(text), expected) << String(text);
    }
}

TEST(RegExp, CaseInsensitiveMatching) {
    const RegExp script(u"vantor_v.*\\.ms", RegExp::CASE_INSENSITIVE);
    EXPECT_TRUE(script.fullMatch(u"Vantor_V2.MS"));
    EXPECT_FALSE(RegExp(u"vantor_v.*\\.ms").fullMatch(u"Vantor_V2.MS"));
}

TEST(RegExp, InvalidPatternThrowsNamingIt) {
    try {
        RegExp broken(u"name(_v");
        // Reached only if the constructor accepts the unclosed bracket.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(u"name(_v")) << e.message();
    }
}
