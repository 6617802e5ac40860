/*
 * Checks the quoted, comma-separated text form of string lists from both sides. Lists are written
 * to text and read back through a wide stream, fixed strings pin the written form, and hand-typed
 * input shows how lenient the reader is. The last tests cover reading one item at a time and the
 * exception for a quote that never closes.
 */
#include "tulmar/string/ExportString.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Tulmar;

namespace {

Stack<String> readList(const std::wstring& text) {
    std::wistringstream stream(text);
    return Str::readExportedStringArray(stream);
}

} // namespace

TEST(ExportString, ListsRoundTrip) {
    // An empty list and a list of one empty string must stay distinct, as must one and two empty
    // strings. The other rows put the quote, the backslash and the comma inside items, where they
    // must not end the item.
    const Stack<String> lists[] = {
        {},
        {u""},
        {u"", u""},
        {u"Diffuse", u"Reflection"},
        {u"a,b", u" leading and trailing "},
        {u"say \"hi\"", u"C:\\path\\", u"\\"},
        {u"line\nbreak", u"tab\t", u"Ünïcödé \U0001F600"},
        {u"\"", u"\\\"", u","},
    };
    for (const Stack<String>& list : lists) {
        const String text = Str::getExportStringArray(list);
        EXPECT_EQ(readList(text.toWide()), list) << text;
    }
}

TEST(ExportString, SingleStringsAreQuotedAndEscaped) {
    EXPECT_EQ(Str::getExportString(u""), String(u"\"\""));
    EXPECT_EQ(Str::getExportString(u"a \"b\" \\c"), String(u"\"a \\\"b\\\" \\\\c\""));
    EXPECT_EQ(Str::getExportStringArray({u"x", u""}), String(u"\"x\",\"\""));
}

TEST(ExportString, HandWrittenListsRead) {
    // An unquoted item ends at white space, and a list ends where no comma follows, so `a b` gives
    // only `a`. A trailing comma adds an empty last item, and a backslash before an ordinary
    // character is dropped.
    const std::pair<const wchar_t*, Stack<String>> cases[] = {
        {L"", {}},
        {L"  \t\n ", {}},
        {L"a, b ,c", {u"a", u"b", u"c"}},
        {L"a b", {u"a"}},
        {L"a , \"x, \\\"y\\\" \\\\z\"", {u"a", u"x, \"y\" \\z"}},
        {L"\"\" , \"\"", {u"", u""}},
        {L"a,", {u"a", u""}},
        {L"\"a\"junk", {u"a"}},
        {L"\"\\q\"", {u"q"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(readList(text), expected) << String(text);
    }
}

TEST(ExportString, SingleItemStopsAtWhiteSpaceAndLeavesTheRest) {
    std::wistringstream stream(L"  key,part \"quoted value\" rest");
    EXPECT_EQ(Str::readExportedString(stream), String(u"key,part"));
    EXPECT_EQ(Str::readExportedString(stream), String(u"quoted value"));
    EXPECT_EQ(Str::readExportedString(stream), String(u"rest"));
    EXPECT_EQ(Str::readExportedString(stream), String());
    // The fourth read met the end of the stream, which gives an empty string without setting the
    // fail state.
    EXPECT_FALSE(stream.fail());
}

TEST(ExportString, UnterminatedQuotedItemsThrow) {
    // In the second text the last quote is escaped and so closes nothing; in the last one the
    // fault sits in a later item.
    for (const wchar_t* text : {L"\"abc", L"\"abc\\\"", L"\"abc\\", L"a, \"b"}) {
        std::wistringstream stream(text);
        try {
            Str::readExportedStringArray(stream);
            ADD_FAILURE() << String(text);
        } catch (const Str::ReadExportedStringException& e) {
            EXPECT_EQ(e.message(), String(u"Incorrectly escaped string"));
        }
    }
}
