/*
 * Checks that loadFPValue reads its argument through a pointer according to the type code, and
 * refuses unknown codes.
 */
#include "VantorMaxShared/FpHelpers.h"

#include <gtest/gtest.h>

using namespace Tulmar::Vantor;

TEST(LoadFPValueTest, NumbersAndPointersAreBothPassedByPointer) {
    FPValue value;
    int i = 42;
    loadFPValue(value, TYPE_INT, &i);
    EXPECT_EQ(value.type, TYPE_INT);
    EXPECT_EQ(value.i, 42);
    float f = 0.25f;
    loadFPValue(value, TYPE_FLOAT, &f);
    EXPECT_EQ(value.type, TYPE_FLOAT);
    EXPECT_EQ(value.f, 0.25f);
    Point3 p(1.f, 2.f, 3.f);
    loadFPValue(value, TYPE_POINT3_BV, &p);
    EXPECT_EQ(value.type, TYPE_POINT3_BV);
    EXPECT_EQ(*value.p, p);
}

TEST(LoadFPValueTest, AnUnknownTypeIsRefusedAndLeavesTheValueVoid) {
    FPValue value;
    int i = 1;
    // The value is inspected after the exception, so a type set before the refusal would make the
    // test fail.
    EXPECT_THROW(loadFPValue(value, 9999, &i), MaxSDK::Util::OutOfRangeException);
    EXPECT_EQ(value.type, TYPE_VOID);
}
