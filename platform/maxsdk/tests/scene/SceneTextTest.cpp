/*
 * Checks the conversion between wide strings and UTF-8 in both directions. Valid text must survive
 * a round trip, and input that encodes no character must turn into U+FFFD instead of failing or
 * being dropped.
 */
#include <maxsdk/SceneText.h>

#include <gtest/gtest.h>

using MaxStandIn::fromUtf8;
using MaxStandIn::toUtf8;

namespace {

TEST(SceneText, CharactersRoundTripThroughUtf8) {
    for (const std::wstring& text : {std::wstring(L""), std::wstring(L"plain"), std::wstring(L"caf\u00e9 \u20ac"),
                                     std::wstring(L"\U0001F600 \U0010FFFF")}) {
        EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    }
    EXPECT_EQ(toUtf8(L"\u00e9"), "\xC3\xA9");
    EXPECT_EQ(toUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(SceneText, MalformedInputBecomesReplacementCharacters) {
    const struct {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"lone continuation byte", "a\x80z", L"a\uFFFDz"},
        {"sequence cut short at the end", "a\xE2\x82", L"a\uFFFD\uFFFD"},
        {"sequence cut short by ASCII", "\xE2(z", L"\uFFFD(z"},
        {"overlong form of '/'", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", L"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fromUtf8(c.utf8), c.wide);
    }
    // A surrogate and the first value past U+10FFFF each become EF BF BD, the UTF-8 form of
    // U+FFFD.
    const wchar_t notCharacters[] = {wchar_t(0xD800), wchar_t(0x110000), 0};
    EXPECT_EQ(toUtf8(notCharacters), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
