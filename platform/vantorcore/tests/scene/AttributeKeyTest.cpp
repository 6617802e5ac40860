#include "vantor/scene/AttributeKey.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

TEST(AttributeKeyTest, HashesKnownKeys) {
    struct Case {
        std::string_view key;
        u64 hash;
    };
    const Case cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"abc", 0x1883c496eebd2a0full},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hashAttributeKey(c.key), c.hash) << c.key;
    }
}

TEST(AttributeKeyTest, LetterCaseAndEveryByteMatter) {
    EXPECT_NE(hashAttributeKey(std::string_view("max.sourceNode")),
              hashAttributeKey(std::string_view("max.sourcenode")));
    EXPECT_NE(hashAttributeKey(std::string_view("ab")), hashAttributeKey(std::string_view("ba")));
    // Bytes above 127 are taken unsigned.
    EXPECT_NE(hashAttributeKey(std::string_view("\xe9")), hashAttributeKey(std::string_view("\x69")));
}

TEST(AttributeKeyTest, TextKeyIsHashedAsItsAsciiBytes) {
    EXPECT_EQ(hashAttributeKey(String(u"abc")), 0x1883c496eebd2a0full);
    EXPECT_EQ(userPropertyKey(String(u"Tint")), hashAttributeKey(std::string_view("shadLib.instUser.tint")));
    // A non-ASCII name is looked up with '_' in place of the letter, so writer and reader agree.
    EXPECT_EQ(userPropertyKey(String(u"Farbt\u00f6n")), hashAttributeKey(std::string_view("shadLib.instUser.farbt_n")));
}

} // namespace
