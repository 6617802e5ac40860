/*
 * Checks the system services whose results can be judged on any machine: the processor count, MD5
 * digests of fixed texts, and random bytes.
 */
#include "tulmar/core/System.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

using namespace Tulmar;

TEST(System, ProcessorCountIsPositive) {
    EXPECT_GE(getSystemProcessorInformation().processorCount, 1);
}

TEST(System, Md5OfKnownTexts) {
    struct Case {
        std::string_view text;
        const char16_t* digest;
    };
    // The last row holds a zero byte, so the digest must follow the given length and not stop at a
    // terminator.
    const Case cases[] = {
        {"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", u"900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", u"9e107d9d372bb6826bd81d3542a419d6"},
        {std::string_view("\0\xff", 2), u"d07d34efac6328007ad67c7e0a985e00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getMd5AsString(c.text.data(), c.text.size()), String(c.digest)) << c.text;
    }
}

TEST(System, SecureRandomFillsTheWholeBuffer) {
    // Each of 4096 bytes stays zero with chance 1/256; all of them together never do.
    std::array<Byte, 4096> a{};
    std::array<Byte, 4096> b{};
    secureRandom(a.data(), a.size());
    secureRandom(b.data(), b.size());
    // Two independent fills of 4096 bytes practically never match; equal buffers would mean a
    // repeated sequence.
    EXPECT_NE(a, b);
    int zeros = 0;
    for (const Byte byte : a) {
        zeros += byte == 0;
    }
    // About 4096 / 256 = 16 zero bytes are expected, so 100 leaves wide room for chance.
    EXPECT_LT(zeros, 100);
    // A null pointer is acceptable when the size is zero.
    secureRandom(nullptr, 0);
}
