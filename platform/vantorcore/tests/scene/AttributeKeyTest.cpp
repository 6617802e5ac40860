/*
 * Pins the attribute key hash to literal values and checks that the text overloads agree with
 * hashing the matching ASCII bytes. Code that stores attributes and code that looks them up meet
 * only through these hashes.
 */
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
        EXPECT_EQ(hashCoreAttributeKey(c.key), c.hash) << c.key;
    }
}

// Swapped letters would collide under a plain sum of bytes, and 0xE9 differs from 0x69 only in its
// top bit, so that bit must count too.
TEST(AttributeKeyTest, LetterCaseAndEveryByteMatter) {
    EXPECT_NE(hashCoreAttributeKey(std::string_view("max.sourceNode")),
              hashCoreAttributeKey(std::string_view("max.sourcenode")));
    EXPECT_NE(hashCoreAttributeKey(std::string_view("ab")), hashCoreAttributeKey(std::string_view("ba")));
    // Bytes above 127 are taken unsigned.
    EXPECT_NE(hashCoreAttributeKey(std::string_view("\xe9")), hashCoreAttributeKey(std::string_view("\x69")));
}

TEST(AttributeKeyTest, TextKeyIsHashedAsItsAsciiBytes) {
    EXPECT_EQ(hashCoreAttributeKey(String(u"abc")), 0x1883c496eebd2a0full);
    // User property names are lower-cased and prefixed before hashing: "Tint" becomes
    // "shadLib.instUser.tint".
    EXPECT_EQ(coreUserPropertyKey(String(u"Tint")), hashCoreAttributeKey(std::string_view("shadLib.instUser.tint")));
    // A non-ASCII name is looked up with '_' in place of the letter, so writer and reader agree.
    EXPECT_EQ(coreUserPropertyKey(String(u"Farbt\u00f6n")), hashCoreAttributeKey(std::string_view("shadLib.instUser.farbt_n")));
}

} // namespace
