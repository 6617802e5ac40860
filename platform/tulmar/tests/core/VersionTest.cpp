/*
 * Checks a version's text form and its packed 64-bit number, which must sort like the version
 * itself.
 */
#include "tulmar/core/Version.h"

#include <gtest/gtest.h>

using namespace Tulmar;

TEST(Version, TextForms) {
    const VersionInfo version{2, 13, BuildType::RELEASE_CANDIDATE};
    struct Case {
        const char16_t* format;
        const char16_t* expected;
    };
    // An empty format means "major.minor". Placeholders may repeat, and the build type appears as
    // its decimal value.
    const Case cases[] = {
        {u"", u"2.13"},
        {u"v{major}.{minor}-{buildType}", u"v2.13-32"},
        {u"{minor}/{minor}", u"13/13"},
        {u"plain", u"plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(version.toString(c.format), String(c.expected));
    }
    EXPECT_FALSE(getLibVersion().toString(u"").isEmpty());
}

TEST(Version, NumberKeepsEveryByteAndOrdersVersions) {
    const VersionInfo version{2, 13, BuildType::STABLE_RELEASE};
    // From the top, one byte each: major 02, minor 0D (13), build type 30; the rest is zero.
    EXPECT_EQ(version.toU64(), 0x020D300000000000u);
    // Each row is older through a different field; 1.255 shows that a full minor byte cannot
    // outweigh the major one.
    const VersionInfo older[] = {
        {2, 12, BuildType::STABLE_RELEASE}, {1, 255, BuildType::STABLE_RELEASE}, {2, 13, BuildType::RELEASE_CANDIDATE}};
    for (const VersionInfo& o : older) {
        EXPECT_LT(o.toU64(), version.toU64()) << o.toString(u"").asUtf8();
    }
}
