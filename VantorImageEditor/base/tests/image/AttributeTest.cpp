/*
 * Checks the typed attributes attached to an image: string lists stored as text, comparison,
 * cloning and moving out. A list is exported to one string, held by an attribute and parsed back
 * from a wide stream.
 */
#include "base/image/Attribute.h"

#include "tulmar/string/ExportString.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace Tulmar::Vantor {
namespace {

Stack<String> readList(const String& text) {
    std::wistringstream stream(text.toWide());
    return Str::readExportedStringArray(stream);
}

TEST(AttributeTest, ListTextRoundTrips) {
    // An empty list and a list of two empty strings must stay distinct, and quotes, commas and
    // backslashes inside an entry must not split it or end it early.
    const Stack<Stack<String>> lists = {
        {},
        {u"plain"},
        {u"with \"quotes\"", u"a, b", u"back\\slash", u"", u"a b"},
        {u"", u""},
    };
    for (const Stack<String>& list : lists) {
        const String text = Str::getExportStringArray(list);
        Attribute<String> attribute(u"vantor.elements", text);
        EXPECT_EQ(readList(attribute.value()), list) << text.asUtf8();
    }
}

TEST(AttributeTest, ListTextReading) {
    // Unquoted text is accepted too. Spaces around a comma are dropped, but a space with no comma
    // after it ends the list, so "a b" gives just "a".
    EXPECT_EQ(readList(u"a, b ,c"), (Stack<String>{u"a", u"b", u"c"}));
    EXPECT_EQ(readList(u"a b"), (Stack<String>{u"a"}));
    EXPECT_EQ(readList(u"   "), (Stack<String>{}));
}

TEST(AttributeTest, Equality) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f64 nan64 = std::numeric_limits<f64>::quiet_NaN();
    // Neither value less than the other counts as equal, so a not-a-number value equals any value; double as float.
    struct Case {
        const char* what;
        bool equal;
        bool expected;
    };
    // The last row differs in type as well as in value: a float and a double are unequal even when
    // both are not a number, so that leniency holds within one type.
    const Case cases[] = {
        {"float NaN, 1", Attribute<f32>(u"x", nan).equals(Attribute<f32>(u"x", 1.f)), true},
        {"float 1, NaN", Attribute<f32>(u"x", 1.f).equals(Attribute<f32>(u"x", nan)), true},
        {"float NaN, NaN", Attribute<f32>(u"x", nan).equals(Attribute<f32>(u"x", nan)), true},
        {"float 1, 2", Attribute<f32>(u"x", 1.f).equals(Attribute<f32>(u"x", 2.f)), false},
        {"double NaN, 2", Attribute<f64>(u"x", nan64).equals(Attribute<f64>(u"x", 2.0)), true},
        {"double 2, NaN", Attribute<f64>(u"x", 2.0).equals(Attribute<f64>(u"x", nan64)), true},
        {"double NaN, NaN", Attribute<f64>(u"x", nan64).equals(Attribute<f64>(u"x", nan64)), true},
        {"double 2, 2", Attribute<f64>(u"x", 2.0).equals(Attribute<f64>(u"x", 2.0)), true},
        {"double 2, 3", Attribute<f64>(u"x", 2.0).equals(Attribute<f64>(u"x", 3.0)), false},
        {"double NaN, float NaN", Attribute<f64>(u"x", nan64).equals(Attribute<f32>(u"x", nan)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.expected) << c.what;
    }
    EXPECT_FALSE(Attribute<f32>(u"x", 1.f).equals(Attribute<f32>(u"y", 1.f)));
    EXPECT_FALSE(Attribute<i32>(u"x", 1).equals(Attribute<f32>(u"x", 1.f)));
    // The fourth colour component is left out of the comparison: 4 and 9 count as equal, while a
    // difference in the third one does not.
    EXPECT_TRUE(Attribute<Rgb>(u"c", Rgb(1, 2, 3, 4)).equals(Attribute<Rgb>(u"c", Rgb(1, 2, 3, 9))));
    EXPECT_FALSE(Attribute<Rgb>(u"c", Rgb(1, 2, 3)).equals(Attribute<Rgb>(u"c", Rgb(1, 2, 4))));
    EXPECT_FALSE(Attribute<Bucket>(u"b", Bucket{0, 0, 1, 2}).equals(Attribute<Bucket>(u"b", Bucket{0, 0, 1, 3})));
    EXPECT_FALSE(Attribute<String>(u"s", u"a").equals(Attribute<String>(u"s", u"a ")));
}

TEST(AttributeTest, MoveOutTakesOnlyTheText) {
    Attribute<String> text(u"s", u"payload");
    // The text goes to the new attribute and leaves the old one empty.
    const auto moved = text.moveOut();
    EXPECT_TRUE(moved->equals(Attribute<String>(u"s", u"payload")));
    EXPECT_EQ(text.value(), u"");
    Attribute<i32> number(u"n", 7);
    // A number is copied, so the source still holds 7 afterwards and equals the attribute moved
    // out of it.
    EXPECT_TRUE(number.moveOut()->equals(number));
    EXPECT_TRUE(number.clone()->equals(Attribute<i32>(u"n", 7)));
}

} // namespace
} // namespace Tulmar::Vantor
