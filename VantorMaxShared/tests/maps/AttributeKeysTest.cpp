/*
 * Pins down the hash that turns attribute names into 64-bit keys. Fixed expected values guard the
 * algorithm itself, and a comparison with the render core's own functions guards the agreement
 * between the two implementations. The user property tests add the step before hashing, in which a
 * name is normalised and put behind a prefix.
 */
#include "VantorMaxShared/maps/AttributeKeys.h"

#include "vantor/scene/AttributeKey.h"

#include <gtest/gtest.h>

#include <array>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

TEST(AttributeKeysTest, HashesKnownByteSequences) {
    struct Case {
        std::string_view bytes;
        u64 hash;
    };
    const i64 minusOne = -1;
    // The view gets an explicit length because these are raw bytes with no terminator. All eight
    // are 0xff, which covers bytes above 127, where widening a signed char would extend the sign
    // and change the hash.
    const std::string_view minusOneBytes(reinterpret_cast<const char*>(&minusOne), sizeof(minusOne));
    const Case cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"abc", 0x1883c496eebd2a0full},
        {minusOneBytes, 0xe008b097f7a7f16aull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hashAttributeKey(c.bytes), c.hash) << c.bytes;
    }
    // The shifts run after every byte: running them once at the end gives another value.
    EXPECT_NE(hashAttributeKey(std::string_view("abc")), 0xf87ebeefdf66dd44ull);
    // Hashing itself keeps case apart; only user property names are lowered first.
    EXPECT_NE(hashAttributeKey(std::string_view("ABC")), hashAttributeKey(std::string_view("abc")));
    // A key's start hashed once and the rest continued from there give the whole key's hash.
    EXPECT_EQ(continueAttributeKeyHash(hashAttributeKey(std::string_view("a")), "bc"), 0x1883c496eebd2a0full);
    // Continuing with nothing must return the hash unchanged, so no closing step may be mixed in
    // when a key ends.
    EXPECT_EQ(continueAttributeKeyHash(hashAttributeKey(std::string_view("abc")), ""), 0x1883c496eebd2a0full);
}

// A key written with one function and looked up with the other is found only if both hash alike,
// so a change to either must be made in both.
TEST(AttributeKeysTest, AgreesWithTheRenderCoreOnEveryKey) {
    const std::array keys{AttributeKeys::PFLOW_INSTANCE, AttributeKeys::PFLOW_PRIMITIVE,
                          AttributeKeys::SCATTER_DATA,   AttributeKeys::SCATTER_ID,
                          AttributeKeys::SOURCE_NODE,    AttributeKeys::PERSISTENT_ID,
                          AttributeKeys::GBUFFER_ID,     AttributeKeys::WIRE_COLOR,
                          AttributeKeys::MATERIAL_STATE, AttributeKeys::USER_PROPERTY_PREFIX};
    for (const std::string_view key : keys) {
        EXPECT_EQ(hashAttributeKey(key), hashCoreAttributeKey(key)) << key;
    }
    EXPECT_EQ(userPropertyKey(String(u"Tint")), coreUserPropertyKey(String(u"Tint")));
}

TEST(AttributeKeysTest, UserPropertyKeysUseAsciiWithUnderscores) {
    EXPECT_EQ(userPropertyKey(String(u"Tint")), hashAttributeKey(std::string_view("shadLib.instUser.tint")));
    // The capital F is lowered and the one non-ASCII letter becomes one underscore, giving
    // farbt_n.
    EXPECT_EQ(userPropertyKey(String(u"Farbt\u00f6n")), hashAttributeKey(std::string_view("shadLib.instUser.farbt_n")));
    EXPECT_EQ(hashAttributeKey(String(u"abc")), 0x1883c496eebd2a0full);
}

} // namespace
