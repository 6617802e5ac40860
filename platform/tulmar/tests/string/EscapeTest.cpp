/*
 * Runs both escaping functions over tables of input and expected text; the raw input is streamed
 * as the failure message, so a broken row can be told apart.
 */
#include "tulmar/string/Escape.h"

#include <gtest/gtest.h>

using namespace Tulmar;

// Each refused character turns into exactly one underscore, so the length is kept: the second row
// has nine of them between ten letters. Tab and newline count as refused too.
TEST(Escape, FilenamesLoseCharactersNoSystemAllows) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Denoised.Diffuse", u"Denoised.Diffuse"},
        {u"a\\b/c:d*e?f\"g<h>i|j", u"a_b_c_d_e_f_g_h_i_j"},
        {u"tab\there\nline", u"tab_here_line"},
        {u"Ünïcode ok", u"Ünïcode ok"},
        {u"", u""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Str::escapeFilename(name), String(expected)) << String(name);
    }
}

TEST(Escape, XmlSpecialCharactersBecomeEntities) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"plain", u"plain"},
        {u"a<b>c", u"a&lt;b&gt;c"},
        {u"Tom & \"Jerry's\"", u"Tom &amp; &quot;Jerry&apos;s&quot;"},
        // Already escaped text is escaped again: the function does not guess.
        {u"&amp;", u"&amp;amp;"},
        {u"", u""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Str::escapeXmlCharacters(text), String(expected)) << String(text);
    }
}
