/*
 * Compares edit distances with known counts, in both argument orders because the distance must be
 * symmetric.
 */
#include "tulmar/string/Levenshtein.h"

#include <gtest/gtest.h>

using namespace Tulmar;

TEST(Levenshtein, DistancesAreSymmetricEditCounts) {
    // Swapping two neighbours costs 2, as there is no transposition step, and a change of case
    // costs 1.
    const std::tuple<const char16_t*, const char16_t*, i32> cases[] = {
        {u"", u"", 0},         {u"", u"abc", 3},          {u"abc", u"", 3},          {u"kitten", u"sitting", 3},
        {u"flaw", u"lawn", 2}, {u"Box001", u"Box001", 0}, {u"Box001", u"box001", 1}, {u"ab", u"ba", 2},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ(Str::levenshteinDistance(a, b), expected) << String(a) << " / " << String(b);
        EXPECT_EQ(Str::levenshteinDistance(b, a), expected) << String(b) << " / " << String(a);
    }
}
