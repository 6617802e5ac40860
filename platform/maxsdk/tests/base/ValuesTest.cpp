/*
 * Checks the arithmetic of the SDK's value types: time intervals, matrices, boxes, tables, colours
 * and strings, and the tick length of a frame. Each test builds its own values, except that the
 * frame rate is a process-wide setting, so its test ends by putting 30 back. Points that went
 * through a rotation, inverse or scale are compared with expectNear, which allows for float
 * rounding.
 */
#include <max.h>

#include <gtest/gtest.h>

namespace {

void expectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Interval, IntersectionAndEmptiness) {
    Interval valid = FOREVER;
    EXPECT_TRUE(valid.InInterval(0));
    valid &= Interval(10, 20);
    EXPECT_EQ(valid, Interval(10, 20));
    valid &= Interval(15, 40);
    EXPECT_EQ(valid, Interval(15, 20));
    // [15, 20] and [30, 40] share no time, so the result collapses to NEVER and not to a reversed
    // interval from 30 to 20.
    valid &= Interval(30, 40);
    EXPECT_TRUE(valid.Empty());
    EXPECT_EQ(valid, NEVER);
    EXPECT_FALSE(valid.InInterval(TIME_NegInfinity));
}

TEST(Matrix3, ProductAppliesLeftOperandFirst) {
    const Matrix3 move = TransMatrix(Point3(1.f, 0.f, 0.f));
    const Matrix3 turn = RotateZMatrix(float(M_PI / 2));
    // Points are row vectors: the origin first moves to (1, 0, 0), then the quarter turn takes it
    // to (0, 1, 0). In the other order the turn leaves the origin in place and only the move
    // shows.
    expectNear(Point3(0.f, 0.f, 0.f) * (move * turn), Point3(0.f, 1.f, 0.f));
    expectNear(Point3(0.f, 0.f, 0.f) * (turn * move), Point3(1.f, 0.f, 0.f));
}

TEST(Matrix3, InverseUndoesTransformAndRefusesSingular) {
    // The scale factors multiply to 2 * 3 * -1 = -6. The negative sign means a mirrored matrix,
    // which Parity reports; rotation and translation do not change it.
    Matrix3 m = RotateXMatrix(0.3f) * ScaleMatrix(Point3(2.f, 3.f, -1.f)) * TransMatrix(Point3(4.f, 5.f, 6.f));
    const Point3 p(0.5f, -2.f, 7.f);
    expectNear((p * m) * m.Inverse(), p);
    EXPECT_TRUE(m.Parity());
    EXPECT_THROW(ScaleMatrix(Point3(1.f, 0.f, 1.f)).Inverse(), std::domain_error);
}

TEST(Matrix3, ScaleAndOrthogonalize) {
    Matrix3 m(Point3(2.f, 0.f, 0.f), Point3(1.f, 3.f, 0.f), Point3(0.f, 0.f, 4.f), Point3(1.f, 1.f, 1.f));
    m.Orthogonalize();
    // Row 1 must end up perpendicular to row 0 but keep its old length, sqrt(1 + 9).
    EXPECT_NEAR(m.GetRow(0) % m.GetRow(1), 0.f, 1e-5f);
    EXPECT_NEAR(m.GetRow(1).Length(), std::sqrt(10.f), 1e-5f);
    m.SetScale(Point3(0.01f, 0.01f, 0.01f));
    EXPECT_NEAR(m.GetRow(2).Length(), 0.01f, 1e-6f);
    expectNear(m.GetTrans(), Point3(1.f, 1.f, 1.f));
    m.PreTranslate(Point3(0.f, 0.f, 100.f));
    // PreTranslate works in the matrix's own space: 100 units along z, scaled by 0.01, add 1 to
    // the translation.
    expectNear(m.GetTrans(), Point3(1.f, 1.f, 2.f));
}

TEST(Box3, GrowsFromEmptyAndTransformsCorners) {
    Box3 box;
    EXPECT_TRUE(box.IsEmpty());
    box += Point3(1.f, 2.f, 3.f);
    box += Point3(-1.f, 0.f, 5.f);
    EXPECT_EQ(box.Min(), Point3(-1.f, 0.f, 3.f));
    EXPECT_EQ(box[7], Point3(1.f, 2.f, 5.f));
    const Box3 moved = box * TransMatrix(Point3(10.f, 0.f, 0.f));
    EXPECT_EQ(moved.Min(), Point3(9.f, 0.f, 3.f));
}

TEST(Tab, CheckedAccessRaisesTheSdkError) {
    Tab<int> tab;
    const int items[] = {1, 2, 3, 4};
    EXPECT_EQ(tab.Append(4, items), 0);
    EXPECT_EQ(tab.Delete(1, 2), 2);
    // Removing 2 and 3 leaves {1, 4}, so index 2 is the first one out of range.
    EXPECT_EQ(tab[1], 4);
    try {
        (void)tab[2];
        FAIL();
    } catch (const MaxSDK::Util::TabOutOfRangeException& e) {
        EXPECT_EQ(e.GetMessage(), L"Invalid index passed into a Max SDK Tab::operator[]");
        EXPECT_STREQ(e.what(), "MaxSDK::Util::TabOutOfRangeException");
    }
    MaxSDK::Array<int> array;
    array.append(1);
    EXPECT_THROW(array.at(1), MaxSDK::Util::OutOfRangeException);
}

TEST(Color, PackedWordHasRedInTheLowestByte) {
    const AColor c(DWORD(0x00FF8000));
    // The bytes from low to high are 00, 80, FF, 00. The top byte is not taken as alpha: the
    // colour comes out opaque although that byte is zero.
    EXPECT_FLOAT_EQ(c.r, 0.f);
    EXPECT_NEAR(c.g, 128.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 1.f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
}

TEST(WStr, PrintfGrowsPastItsFirstBuffer) {
    WStr s;
    s.printf(L"%ls-%d", std::wstring(1000, L'x').c_str(), 42);
    EXPECT_EQ(s.Length(), 1003);
    EXPECT_EQ(s.Substr(1000, 3), WStr(L"-42"));
}

} // namespace

namespace {

TEST(WStr, PrintfReadsPercentSAsWideTextAsOnWindows) {
    WStr s;
    s.printf(L"%s|%c|%hs|%S|%5.2f|%%", L"wide", L'w', "narrow", "also narrow", 3.14159);
    EXPECT_EQ(s, WStr(L"wide|w|narrow|also narrow| 3.14|%"));
}

} // namespace

namespace {

TEST(FrameRate, TicksPerFrameFollowTheRateAndOddRatesAreRefused) {
    // A second has 4800 ticks, so 30 frames give 160 and 25 give 192. A refused rate leaves the
    // previous one in force.
    EXPECT_EQ(GetTicksPerFrame(), 160);
    EXPECT_TRUE(SetFrameRate(25));
    EXPECT_EQ(GetTicksPerFrame(), 192);
    EXPECT_FALSE(SetFrameRate(7)) << "4800 ticks are not a whole number of frames";
    EXPECT_FALSE(SetFrameRate(0));
    EXPECT_EQ(GetFrameRate(), 25);
    EXPECT_TRUE(SetFrameRate(30));
}

TEST(SdkVersion, TheReleaseSitsInTheUpperWord) {
    EXPECT_EQ(Get3DSMAXVersion(), DWORD(17000) << 16);
}

} // namespace
