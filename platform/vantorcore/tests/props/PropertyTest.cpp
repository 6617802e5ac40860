/*
 * Pins how a Property maps a C++ value to a type, a numeric code and a name, and what callers get
 * when they compare it or read it as another kind. A table with one row per kind covers the
 * mapping; the tests after it cover name lookup, equality, three-component vectors, conversion
 * among int, float and bool, and the text of the exception thrown where no conversion exists. The
 * tests share no state, so they can run alone and in any order.
 */
#include "vantor/props/Property.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Expectations for one value. The code is compared with the enum value cast to an integer, so
// renumbering PropertyType fails the test even when the names stay the same.
struct TypeCase {
    Property value;
    PropertyType type;
    i32 code;
    const char16_t* name;
};

} // namespace

TEST(PropertyTest, eachKindOfValueHasItsTypeCodeAndName) {
    // Float has two rows because a double argument, here 0.25, must also end up as FLOAT; there is
    // no separate type for double precision.
    const TypeCase cases[] = {
        {Property(), PropertyType::NONE, 666, u"Uninitialized"},
        {Property(3), PropertyType::INT, 107, u"Int"},
        {Property(0.5f), PropertyType::FLOAT, 207, u"Float"},
        {Property(0.25), PropertyType::FLOAT, 207, u"Float"},
        {Property(true), PropertyType::BOOL, 307, u"Bool"},
        {Property(Rgb(1.f, 2.f, 3.f)), PropertyType::VEC3, 407, u"Vec3"},
        {Property(u"text"), PropertyType::STRING, 507, u"String"},
        {Property(Stack<Rgb>{Rgb(1.f)}), PropertyType::VEC3_ARRAY, 607, u"Vec3Array"},
        {Property(Stack<f32>{1.f}), PropertyType::FLOAT_ARRAY, 707, u"FloatArray"},
        {Property(Stack<Vector2>{Vector2(1.f, 2.f)}), PropertyType::VEC2_ARRAY, 807, u"Vec2Array"},
        {Property(Stack<i32>{1}), PropertyType::INT_ARRAY, 907, u"IntArray"},
        {Property(Stack<bool>{true}), PropertyType::BOOL_ARRAY, 1007, u"BoolArray"},
        {Property(Stack<String>{u"a"}), PropertyType::STRING_ARRAY, 1107, u"StringArray"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(String(c.name).asUtf8());
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(i32(c.value.getType()), c.code);
        EXPECT_EQ(getPropertyTypeName(c.type), String(c.name));
        // Emptiness follows from the type: the default-constructed row is empty, while a stored
        // zero-like value would still count as a value.
        EXPECT_EQ(c.value.isEmpty(), c.type == PropertyType::NONE);
    }
}

TEST(PropertyTest, typeNamesReadBackWithoutRegardToCase) {
    EXPECT_EQ(propertyTypeFromName(u"int"), PropertyType::INT);
    EXPECT_EQ(propertyTypeFromName(u"FLOAT"), PropertyType::FLOAT);
    EXPECT_EQ(propertyTypeFromName(u"StringArray"), PropertyType::STRING_ARRAY);
    // The empty type's own name and an unknown name such as "double" give the same NONE, so a
    // caller cannot tell the two apart from the result.
    EXPECT_EQ(propertyTypeFromName(u"Uninitialized"), PropertyType::NONE);
    EXPECT_EQ(propertyTypeFromName(u"double"), PropertyType::NONE);
}

TEST(PropertyTest, equalityNeedsTheSameTypeAndValue) {
    EXPECT_EQ(Property(), Property());
    EXPECT_EQ(Property(2), Property(2));
    // Comparison does not convert, although reading does: Property(1).asFloat() gives 1, yet an
    // int 1 and a float 1 are unequal.
    EXPECT_NE(Property(1), Property(1.f));
    EXPECT_NE(Property(1), Property(true));
    EXPECT_NE(Property(1), Property());
    EXPECT_EQ(Property(Stack<i32>{1, 2}), Property(Stack<i32>{1, 2}));
    EXPECT_NE(Property(Stack<i32>{1, 2}), Property(Stack<i32>{1}));
    // The type counts even when there is no element to compare, so two empty arrays of different
    // element types differ.
    EXPECT_NE(Property(Stack<f32>()), Property(Stack<i32>()));
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // NaN is unequal to itself, and Property keeps that rule. Code that detects a change by
    // comparing properties will see a stored NaN as changed each time.
    EXPECT_NE(Property(nan), Property(nan));
}

TEST(PropertyTest, vec3KeepsThreeComponentsOnly) {
    // The fourth component is lost on construction: 4 goes in and 0 comes out. Two colours that
    // differ just there therefore make equal properties.
    EXPECT_EQ(Property(Rgb(1.f, 2.f, 3.f, 4.f)).asRgb(), Rgb(1.f, 2.f, 3.f, 0.f));
    EXPECT_EQ(Property(Rgb(1.f, 2.f, 3.f, 4.f)), Property(Rgb(1.f, 2.f, 3.f)));
    EXPECT_EQ(Property(Stack<Rgb>{Rgb(1.f, 2.f, 3.f, 9.f)}).asVec3Array()[0], Rgb(1.f, 2.f, 3.f));
}

TEST(PropertyTest, numbersAndBoolsReadAsOneAnother) {
    struct Case {
        Property value;
        bool asBool;
        i32 asInt;
        f32 asFloat;
    };
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Float to int cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Values beyond the integer
    // range are clamped to its nearest end, as with 3e10, because a plain C++ cast is undefined
    // there. As a bool, a number is true when it is not zero, negative ones included.
    const Case cases[] = {
        {Property(0), false, 0, 0.f},
        {Property(-3), true, -3, -3.f},
        {Property(true), true, 1, 1.f},
        {Property(false), false, 0, 0.f},
        {Property(2.9f), true, 2, 2.9f},
        {Property(-2.9f), true, -2, -2.9f},
        {Property(0.f), false, 0, 0.f},
        {Property(3e10f), true, std::numeric_limits<i32>::max(), 3e10f},
        {Property(-3e10f), true, std::numeric_limits<i32>::min(), -3e10f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asFloat(), c.asFloat);
    }
    // A NaN has no integer value; reading it must not be undefined.
    EXPECT_EQ(Property(nan).asInt(), 0);
    // EXPECT_EQ cannot check this, since NaN would not equal the expected NaN.
    EXPECT_TRUE(std::isnan(Property(nan).asFloat()));
}

TEST(PropertyTest, readingAsAnotherKindThrowsNamingBothTypes) {
    // Runs a read and answers the exception's text. A read that succeeds answers the fallback
    // string instead, so the comparison fails with a readable message.
    const auto message = [](const auto& read) {
        try {
            read();
        } catch (const Exception& e) {
            return e.message();
        }
        return String(u"no exception");
    };
    // Strings are not parsed, even when they hold digits.
    EXPECT_EQ(message([] { Property(u"5").asInt(); }), String(u"A property of type String cannot be read as Int."));
    EXPECT_EQ(message([] { Property(3).asString(); }), String(u"A property of type Int cannot be read as String."));
    EXPECT_EQ(message([] { Property().asBool(); }),
              String(u"A property of type Uninitialized cannot be read as Bool."));
    EXPECT_EQ(message([] { Property(Rgb(1.f)).asFloat(); }),
              String(u"A property of type Vec3 cannot be read as Float."));
    // Arrays do not convert element by element, although a single int can be read as a float.
    EXPECT_EQ(message([] { Property(Stack<i32>{1}).asFloatArray(); }),
              String(u"A property of type IntArray cannot be read as FloatArray."));
    EXPECT_EQ(message([] { Property(1.f).asRgb(); }), String(u"A property of type Float cannot be read as Vec3."));
}
