/*
 * Tests FPValue, the tagged value that carries arguments and results of published functions. Load
 * takes a type and a matching argument, while Loadva can also read through pointers. The tests
 * show that a value owns its strings, points, intervals and tables, that copies are independent of
 * each other, and that script values are instead shared and freed with the last holder. Null
 * pointers, loads from a value's own data and refused types are covered too.
 */
#include "maxsdk/FPValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Turns a number into a node pointer that the tests compare but do not dereference.
INode* fakeNode(const std::uintptr_t n) {
    return reinterpret_cast<INode*>(n);
}

// The last argument of Loadva, true, says that the variable argument is a pointer to the data and
// not the data itself.
void loadWithPointers(FPValue& value, const int type, ...) {
    va_list ap;
    va_start(ap, type);
    value.Loadva(type, ap, true);
    va_end(ap);
}

TEST(FPValue, StartsVoid) {
    const FPValue value;
    EXPECT_EQ(TYPE_VOID, value.type);
    EXPECT_EQ(0, value.i64);
}

TEST(FPValue, ScalarsLoadByValueAndByPointer) {
    FPValue value;
    value.Load(TYPE_INT, -7);
    EXPECT_EQ(-7, value.i);
    value.Load(TYPE_FLOAT, 2.5f);
    EXPECT_FLOAT_EQ(2.5f, value.f);
    // 1 << 40 has only zeros in its low 32 bits, so a load cut to 32 bits would give 0.
    value.Load(TYPE_INT64, std::int64_t(1) << 40);
    EXPECT_EQ(std::int64_t(1) << 40, value.i64);

    const int i = 9;
    const float f = 0.25f;
    // Far beyond the range of a float, so it shows that the double is kept at full width.
    const double d = 1e300;
    const std::int64_t big = -(std::int64_t(1) << 50);
    loadWithPointers(value, TYPE_BOOL, &i);
    EXPECT_EQ(TYPE_BOOL, value.type);
    // A BOOL keeps the integer it was given: 9 stays 9 and is not turned into 1.
    EXPECT_EQ(9, value.i);
    loadWithPointers(value, TYPE_FLOAT, &f);
    EXPECT_FLOAT_EQ(0.25f, value.f);
    loadWithPointers(value, TYPE_DOUBLE, &d);
    EXPECT_DOUBLE_EQ(1e300, value.dbl);
    loadWithPointers(value, TYPE_INT64, &big);
    EXPECT_EQ(big, value.i64);
}

// Results are handed back after the callee's locals are gone: the value must own what it points at.
TEST(FPValue, KeepsItsOwnCopyOfPointedData) {
    FPValue text, point, interval, nodes;
    {
        std::wstring source = L"temporary";
        text.Load(TYPE_STRING, source.c_str());
        // Each source is changed after its load, so a value that merely kept the pointer would
        // show the change.
        source.assign(L"overwritten");
        Point3 p(1.f, 2.f, 3.f);
        point.Load(TYPE_POINT3_BV, &p);
        p = Point3(0.f, 0.f, 0.f);
        Interval valid(10, 20);
        interval.Load(TYPE_INTERVAL, &valid);
        valid.SetEmpty();
        Tab<INode*> list;
        list.SetCount(2);
        list[0] = fakeNode(0x10);
        list[1] = fakeNode(0x20);
        nodes.Load(TYPE_INODE_TAB_BV, &list);
        list.ZeroCount();
    }
    EXPECT_STREQ(L"temporary", text.s);
    EXPECT_EQ(Point3(1.f, 2.f, 3.f), *point.p);
    EXPECT_EQ(Interval(10, 20), *interval.intvl);
    ASSERT_EQ(2, nodes.n_tab->Count());
    EXPECT_EQ(fakeNode(0x20), (*nodes.n_tab)[1]);
    // The owned table still checks its bounds: it holds two nodes, so index 2 raises.
    EXPECT_THROW((*nodes.n_tab)[2], MaxSDK::Util::TabOutOfRangeException);
}

TEST(FPValue, CopiesAreIndependentOfTheOriginal) {
    FPValue original;
    original.Load(TYPE_STRING, L"first");
    FPValue copy = original;
    original.Load(TYPE_STRING, L"second");
    EXPECT_STREQ(L"first", copy.s);
    EXPECT_STREQ(L"second", original.s);

    Point3 p(4.f, 5.f, 6.f);
    original.Load(TYPE_POINT3_BV, &p);
    copy = original;
    original.p->x = 0.f;
    // Assignment makes a new point, so setting original's x to 0 leaves the copy at 4, 5, 6.
    EXPECT_NE(original.p, copy.p);
    EXPECT_EQ(Point3(4.f, 5.f, 6.f), *copy.p);

    // Assigning a value to itself must not free the data before copying it.
    copy = copy;
    EXPECT_EQ(Point3(4.f, 5.f, 6.f), *copy.p);
}

TEST(FPValue, ScriptValueIsTakenOverAndFreedWithTheLastCopy) {
    // Counts its own destructions, which shows when the script value is really freed.
    struct Counted : Box2Value {
        explicit Counted(int& deletions)
            : Box2Value(1, 2, 30, 40)
            , deletions(deletions) {}
        ~Counted() override { ++deletions; }
        int& deletions;
    };
    int deletions = 0;
    auto* box = new Counted(deletions);
    FPValue copy;
    {
        FPValue value;
        value.Load(TYPE_VALUE, static_cast<Value*>(box));
        // Both values now hold the same object; leaving the scope gives up one hold and must not
        // delete it.
        copy = value;
    }
    EXPECT_EQ(0, deletions);
    ASSERT_EQ(box, copy.v);
    EXPECT_EQ(30, dynamic_cast<Box2Value*>(copy.v)->w);
    // The last hold goes here: the object is deleted once and the value becomes void.
    copy.Free();
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(TYPE_VOID, copy.type);
}

TEST(FPValue, ReloadingFromItsOwnDataKeepsIt) {
    FPValue value;
    value.Load(TYPE_STRING, L"kept");
    // The argument points into the value's own string, so the old data must stay alive until the
    // new copy is made.
    value.Load(TYPE_STRING, value.s);
    EXPECT_STREQ(L"kept", value.s);

    Tab<INode*> nodes;
    nodes.SetCount(1);
    nodes[0] = fakeNode(0x30);
    value.Load(TYPE_INODE_TAB_BV, &nodes);
    value.Load(TYPE_INODE_TAB_BV, value.n_tab);
    ASSERT_EQ(1, value.n_tab->Count());
    EXPECT_EQ(fakeNode(0x30), (*value.n_tab)[0]);

    // A second load of the held script value must not make it owned twice.
    value.Load(TYPE_VALUE, static_cast<Value*>(new Point2Value(Point2(1.f, 2.f))));
    value.Load(TYPE_VALUE, value.v);
    EXPECT_EQ(Point2(1.f, 2.f), dynamic_cast<Point2Value*>(value.v)->p);
}

TEST(FPValue, NullPointersLoadEmptyValues) {
    FPValue value;
    value.Load(TYPE_STRING, static_cast<const MCHAR*>(nullptr));
    // Null gives an empty string, a default point or an empty table, so the pointers in the value
    // can still be read.
    EXPECT_STREQ(L"", value.s);
    value.Load(TYPE_POINT3_BV, static_cast<const Point3*>(nullptr));
    EXPECT_EQ(Point3(), *value.p);
    value.Load(TYPE_INODE_TAB_BV, static_cast<const Tab<INode*>*>(nullptr));
    EXPECT_EQ(0, value.n_tab->Count());
}

TEST(FPValue, UnknownTypeIsRefusedAndLeavesTheValueVoid) {
    FPValue value;
    value.Load(TYPE_INT, 3);
    // The refused load also discards the 3 held before, since the value ends up void.
    EXPECT_THROW(value.Load(TYPE_MTL_TAB, nullptr), MaxSDK::Util::OutOfRangeException);
    EXPECT_EQ(TYPE_VOID, value.type);
}

} // namespace
