/*
 * Checks MulDiv, the macros that pack words and colours, and GetSysColor against fixed values,
 * without any window.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MetricsTest, MulDivRoundsHalfAwayFromZeroAndRefusesWhatDoesNotFit) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // Halves go away from zero: 5 * 1 / 2 = 2.5 gives 3, and 7 / -2 = -3.5 gives -4. INT_MAX * 2 /
    // 2 fits again after the division, so the product needs more than 32 bits. A result that does
    // not fit and a zero denominator both give -1.
    const Case cases[] = {
        {10, 96, 72, 13},         {5, 1, 2, 3},        {-5, 1, 2, -3},
        {5, -1, 2, -3},           {7, 1, -2, -4},      {1, 1, 3, 0},
        {INT_MAX, 2, 2, INT_MAX}, {INT_MAX, 2, 1, -1}, {1, 1, 0, -1},
        {INT_MIN, 1, 1, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(MetricsTest, WordAndColourMacrosPackAsOnWindows) {
    const LONG packed = MAKELONG(0x1234, 0xABCD);
    EXPECT_EQ(DWORD(packed), 0xABCD1234u);
    EXPECT_EQ(LOWORD(packed), 0x1234);
    EXPECT_EQ(HIWORD(packed), 0xABCD);
    EXPECT_EQ(HIWORD(MAKEWPARAM(1, 0xFFFF)), 0xFFFF);
    // The low word holds 0xFFFF; only the cast to short makes it -1 again.
    EXPECT_EQ(short(LOWORD(MAKELPARAM(-1, 0))), -1);

    const COLORREF colour = RGB(10, 20, 30);
    EXPECT_EQ(colour, 0x001E140Au) << "red is the low byte";
    EXPECT_EQ(GetRValue(colour), 10);
    EXPECT_EQ(GetGValue(colour), 20);
    EXPECT_EQ(GetBValue(colour), 30);
}

TEST(MetricsTest, SystemColoursComeFromAFixedTable) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_3DFACE));
    // An index on either side of the table gives 0, which is also the value of black.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_MENUBAR + 1), 0u);
}

} // namespace
