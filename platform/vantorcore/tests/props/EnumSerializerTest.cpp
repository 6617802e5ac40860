/*
 * Checks the translation between enumeration numbers and their names in both directions. Reading
 * gives an empty property for text it refuses, and writing falls back to the number when no item
 * has the value.
 */
#include "vantor/props/EnumSerializer.h"

#include <gtest/gtest.h>

using Tulmar::Stack;
using Tulmar::String;
using Tulmar::Vantor::Property;

namespace {

Tulmar::Vantor::EnumSerializer frameBufferTypes() {
    return {{0, u"none"}, {1, u"native"}, {2, u"wx"}, {3, u"docked"}};
}

} // namespace

TEST(EnumSerializerTest, readsNamesAndUnsignedNumbers) {
    const Tulmar::Vantor::EnumSerializer serializer = frameBufferTypes();
    struct Case {
        const char16_t* text;
        Property expected;
    };
    // Blanks around the text are ignored, but names must match in case: "docked" is 3 while
    // "Docked" is refused. Signs and numbers beyond 32 bits are refused too.
    const Case cases[] = {
        {u"2", Property(2)},
        {u"  docked ", Property(3)},
        {u"none", Property(0)},
        // A number needs no item: it is taken as it is.
        {u"7", Property(7)},
        {u" 12 ", Property(12)},
        {u"Docked", Property()},
        {u"floating", Property()},
        {u"", Property()},
        {u"-1", Property()},
        {u"+2", Property()},
        {u"99999999999", Property()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).asUtf8());
        EXPECT_EQ(serializer.fromText(c.text), c.expected);
    }
}

TEST(EnumSerializerTest, writesItemNamesAndNumbersOfValuesWithoutOne) {
    // The items are not in value order: names must follow values, not positions.
    const Tulmar::Vantor::EnumSerializer ranges{{0, u"Byte"}, {2, u"Percent"}, {1, u"Unit"}};
    EXPECT_EQ(ranges.toText(Property(1)), String(u"Unit"));
    EXPECT_EQ(ranges.toText(Property(2)), String(u"Percent"));
    EXPECT_EQ(ranges.toText(Property(5)), String(u"5"));
    // Names come in the order of the items, not sorted by value.
    EXPECT_EQ(ranges.getNames(), (Stack<String>{u"Byte", u"Percent", u"Unit"}));
}
