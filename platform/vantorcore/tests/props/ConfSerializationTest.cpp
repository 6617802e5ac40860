/*
 * Checks the text form of property values in both directions: `getConfSerialization` writes a
 * value and `parseConfValue` reads it back for a given type. Tables pair values with their exact
 * text, and a helper sends each value through both functions. Further tests cover special floats,
 * tolerated blanks, the errors for malformed text, and array text read by the base library's own
 * deserializer.
 */
#include "vantor/props/ConfSerialization.h"

#include "tulmar/string/SimpleTextDeserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

struct TextCase {
    Property value;
    const char16_t* text;
};

// Writes the value and parses the text with the value's own type. On a parse error it records a
// failure and returns an empty property, so the caller's comparison fails as well instead of
// reading a missing result.
Property readBack(const Property& value) {
    Expected<Property> parsed = parseConfValue(value.getType(), getConfSerialization(value));
    EXPECT_TRUE(parsed.hasValue()) << (parsed.hasValue() ? "" : parsed.error().asUtf8());
    return parsed.hasValue() ? *parsed : Property();
}

} // namespace

TEST(ConfSerializationTest, everyTypeHasOneLineTextThatReadsBack) {
    // Strings stand in quotes with quotes, backslashes and line breaks escaped. The quotes also
    // tell an array holding one empty string from an empty array, whose text is empty.
    const TextCase cases[] = {
        {Property(-12), u"-12"},
        {Property(0.1f), u"0.1"},
        {Property(1e30f), u"1e+30"},
        {Property(true), u"true"},
        {Property(Rgb(1.f, 0.5f, 0.f)), u"1,0.5,0"},
        {Property(u"plain"), u"\"plain\""},
        {Property(u""), u"\"\""},
        {Property(u"say \"hi\"\\now\nnext\r\n"), u"\"say \\\"hi\\\"\\\\now\\nnext\\r\\n\""},
        {Property(Stack<Rgb>{Rgb(1.f, 2.f, 3.f), Rgb(4.f, 5.f, 6.f)}), u"1,2,3,4,5,6"},
        {Property(Stack<f32>{0.25f, -1.f}), u"0.25,-1"},
        {Property(Stack<Vector2>{Vector2(0.f, 0.f), Vector2(1.f, 0.5f)}), u"0,0,1,0.5"},
        {Property(Stack<i32>{3, 1, 2}), u"3,1,2"},
        {Property(Stack<bool>{true, false}), u"true,false"},
        {Property(Stack<String>{u"a,b", u"", u"c\"d"}), u"\"a,b\",\"\",\"c\\\"d\""},
        {Property(Stack<i32>()), u""},
        {Property(Stack<String>()), u""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(String(c.text).asUtf8());
        EXPECT_EQ(getConfSerialization(c.value), String(c.text));
        // A settings file keeps one property per line, so a raw line break in the text would split
        // the entry.
        EXPECT_FALSE(getConfSerialization(c.value).contains(u"\n"));
        EXPECT_EQ(readBack(c.value), c.value);
    }
    // Empty arrays give the same empty text, so the text does not carry the type. The reader has
    // to supply it.
    EXPECT_EQ(getConfSerialization(Property()), String());
}

TEST(ConfSerializationTest, specialFloatsReadBack) {
    const f32 infinity = std::numeric_limits<f32>::infinity();
    EXPECT_EQ(readBack(Property(infinity)), Property(infinity));
    EXPECT_EQ(readBack(Property(-infinity)), Property(-infinity));
    // Close to the largest f32, about 3.4028e38: digits rounded up too far would read back as
    // infinity.
    EXPECT_EQ(readBack(Property(3.4e38f)), Property(3.4e38f));
    // NaN is not equal to itself, so the type and `isnan` are checked instead of comparing
    // properties.
    const Property nan = readBack(Property(std::numeric_limits<f32>::quiet_NaN()));
    ASSERT_EQ(nan.getType(), PropertyType::FLOAT);
    EXPECT_TRUE(std::isnan(nan.asFloat()));
}

TEST(ConfSerializationTest, arrayTextIsWhatTheBaseDeserializerReadsItemByItem) {
    // Readers of image attributes take the items with the base library's deserializer, one after another,
    // with a ',' after each but the last.
    const String text = getConfSerialization(Property(Stack<Rgb>{Rgb(1.f, 2.f, 3.f), Rgb(0.5f, 0.f, 7.f)}));
    // Vectors are written flat, without marks between them: two colours become six numbers with
    // five commas, and the reader has to know that three belong together.
    SimpleTextDeserializer reader(text, u",");
    Stack<f32> numbers;
    while (!reader.atEnd()) {
        numbers.push(reader.read<f32>());
        if (!reader.atEnd()) {
            ASSERT_EQ(reader.text()[reader.position()], u',');
            // The deserializer stops on the comma, which has to be stepped over before the next
            // read.
            reader.setPosition(reader.position() + 1);
        }
    }
    EXPECT_EQ(numbers, (Stack<f32>{1.f, 2.f, 3.f, 0.5f, 0.f, 7.f}));
}

TEST(ConfSerializationTest, toleratesBlanksAndATrailingComma) {
    // One comma after the last item is accepted in an array. An empty item in the middle, as in
    // "1,,2", is refused below.
    EXPECT_EQ(*parseConfValue(PropertyType::INT_ARRAY, u" 1 , 2 ,3, "), Property(Stack<i32>{1, 2, 3}));
    EXPECT_EQ(*parseConfValue(PropertyType::VEC3, u" 1, 2 ,3 "), Property(Rgb(1.f, 2.f, 3.f)));
    EXPECT_EQ(*parseConfValue(PropertyType::BOOL_ARRAY, u"   "), Property(Stack<bool>()));
    EXPECT_EQ(*parseConfValue(PropertyType::STRING, u"  \"x\"  "), Property(u"x"));
}

TEST(ConfSerializationTest, refusesMalformedText) {
    struct Case {
        PropertyType type;
        const char16_t* text;
    };
    // Covers missing and surplus components, numbers beyond 32 bits, unquoted or unclosed strings,
    // missing commas and a type that holds no value.
    const Case cases[] = {
        {PropertyType::INT, u""},
        {PropertyType::INT, u"1.5"},
        {PropertyType::INT, u"99999999999"},
        {PropertyType::INT, u"3 4"},
        {PropertyType::FLOAT, u"fast"},
        {PropertyType::BOOL, u"yes"},
        {PropertyType::BOOL, u"1"},
        {PropertyType::VEC3, u"1,2"},
        {PropertyType::VEC3, u"1,2,3,4"},
        {PropertyType::STRING, u"bare"},
        {PropertyType::STRING, u"\"open"},
        {PropertyType::STRING, u"\"a\" tail"},
        {PropertyType::INT_ARRAY, u"1 2"},
        {PropertyType::INT_ARRAY, u"1,,2"},
        {PropertyType::INT_ARRAY, u",1"},
        {PropertyType::VEC3_ARRAY, u"1,2,3,4"},
        {PropertyType::VEC2_ARRAY, u"1"},
        {PropertyType::STRING_ARRAY, u"\"a\" \"b\""},
        {PropertyType::NONE, u"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).asUtf8());
        const Expected<Property> parsed = parseConfValue(c.type, c.text);
        // Has to stop the test here, since `error()` below may be read only when there is no
        // value.
        ASSERT_FALSE(parsed.hasValue()) << ::testing::PrintToString(*parsed);
        EXPECT_FALSE(parsed.error().isEmpty());
    }
    // Positions count from zero: in "1,,2" position 2 is the second comma.
    EXPECT_EQ(parseConfValue(PropertyType::INT_ARRAY, u"1,,2").error(),
              String(u"Expected ',' between items at position 2."));
}
