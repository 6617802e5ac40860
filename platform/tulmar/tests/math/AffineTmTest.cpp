/*
 * Checks AffineTm against matrices, points and directions whose results can be worked out by hand.
 * The tests first fix the layout and the order of composition, which the later ones build on when
 * they chain rotations, translations and scalings. Inverses are judged by their effect, through
 * products with the original and through points sent there and back, and transforms that cannot be
 * inverted must yield an empty Optional. Comparisons are exact where the arithmetic is exact in
 * f32 and use a tolerance elsewhere.
 */
#include "tulmar/math/AffineTm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar {
namespace {

void expectNear(const AffineTm& a, const AffineTm& b, const f32 tolerance) {
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 4; ++c) {
            EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "row " << r << " column " << c << "\n" << a << "\n" << b;
        }
    }
}

TEST(AffineTm, RowsHoldAxesAsColumnsAndTranslationLast) {
    const AffineTm tm = AffineTm::fromAxes({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    // The twelve-value constructor takes whole rows, so 1, 4, 7, 10 is the x component of each
    // axis followed by the x translation.
    EXPECT_EQ(tm, AffineTm(1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12));
    EXPECT_EQ(tm.axis(1), Dir(4, 5, 6));
    EXPECT_EQ(tm.translationPart(), Pos(10, 11, 12));
    // This picks axis 0 and adds the translation: (1 + 10, 2 + 11, 3 + 12).
    EXPECT_EQ(tm.transform(Pos(1, 0, 0)), Pos(11, 13, 15));
    EXPECT_EQ(tm.transform(Dir(1, 0, 0)), Dir(1, 2, 3)) << "a direction ignores the translation";
}

TEST(AffineTm, CompositionAppliesRightOperandFirst) {
    const AffineTm move = AffineTm::translation({1, 0, 0});
    const AffineTm scale = AffineTm::scaling({2, 2, 2});
    // The scale acts first here, (1, 1, 1) to (2, 2, 2) and then x + 1 = 3. In the swapped product
    // the move comes first, so its offset is doubled too: (1 + 1) * 2 = 4.
    EXPECT_EQ((move * scale).transform(Pos(1, 1, 1)), Pos(3, 2, 2));
    EXPECT_EQ((scale * move).transform(Pos(1, 1, 1)), Pos(4, 2, 2));
}

TEST(AffineTm, RotationsAreRightHanded) {
    // This is pi / 2 rounded to f32, so its cosine is a tiny nonzero number and the results below
    // are compared with a tolerance.
    const f32 quarter = 1.5707964f;
    struct Case {
        AffineTm tm;
        Dir in;
        Dir out;
    };
    const Case cases[] = {
        {AffineTm::rotationX(quarter), {0, 1, 0}, {0, 0, 1}},
        {AffineTm::rotationY(quarter), {0, 0, 1}, {1, 0, 0}},
        {AffineTm::rotationZ(quarter), {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Dir d = c.tm.transform(c.in);
        EXPECT_NEAR(d.x, c.out.x, 1e-6f);
        EXPECT_NEAR(d.y, c.out.y, 1e-6f);
        EXPECT_NEAR(d.z, c.out.z, 1e-6f);
    }
}

TEST(AffineTm, InverseRoundTripsPointsAndComposesToIdentity) {
    const AffineTm tms[] = {
        AffineTm::identity(),
        AffineTm::translation({-3, 5, 0.25f}),
        AffineTm::rotationX(0.3f) * AffineTm::rotationZ(-1.1f) * AffineTm::scaling({2, 0.5f, 7}),
        AffineTm::translation({100, -20, 3}) * AffineTm::rotationY(2.5f) * AffineTm::scaling({-1, 1, 1}),
        AffineTm(1, 2, 0, 4, 0, 1, 3, -1, 5, 0, 1, 2), // sheared
    };
    const Pos points[] = {{0, 0, 0}, {1, -2, 3}, {-50, 0.5f, 9}};
    for (const AffineTm& tm : tms) {
        const Optional<AffineTm> inverse = tm.inverse();
        // The assertion has to stop the test here, because the lines below dereference the
        // Optional.
        ASSERT_TRUE(inverse.has_value()) << tm;
        expectNear(tm * *inverse, AffineTm::identity(), 1e-5f);
        expectNear(*inverse * tm, AffineTm::identity(), 1e-5f);
        for (const Pos& p : points) {
            const Pos back = inverse->transform(tm.transform(p));
            EXPECT_NEAR(back.x, p.x, 1e-4f);
            EXPECT_NEAR(back.y, p.y, 1e-4f);
            EXPECT_NEAR(back.z, p.z, 1e-4f);
        }
    }
}

TEST(AffineTm, IrregularTransformsHaveNoInverse) {
    const f32 nan = std::nanf("");
    // The first two have a zero determinant, in the second because row 1 is twice row 0. The last
    // has a regular linear part, so the translation must be examined as well.
    const AffineTm tms[] = {
        AffineTm::scaling({1, 0, 1}),                        // zero scale on one axis
        AffineTm(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0),        // two dependent rows
        AffineTm(nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0),      // not a number
        AffineTm(1, 0, 0, INFINITY, 0, 1, 0, 0, 0, 0, 1, 0), // infinite translation
    };
    for (const AffineTm& tm : tms) {
        EXPECT_FALSE(isRegular(tm)) << tm;
        EXPECT_FALSE(tm.inverse().has_value()) << tm;
    }
}

TEST(AffineTm, TinyButValidScaleStaysRegular) {
    // 1e-15 cubed underflows in single precision; the transform is still invertible.
    const AffineTm tm = AffineTm::scaling(Dir(1e-15f));
    EXPECT_TRUE(tm.isRegular());
    const Optional<AffineTm> inverse = tm.inverse();
    ASSERT_TRUE(inverse.has_value());
    // The tolerance looks large but is one millionth of the expected 1e15, where neighbouring f32
    // values already lie about 6.7e7 apart.
    EXPECT_NEAR((*inverse)(0, 0), 1e15f, 1e9f);
}

} // namespace
} // namespace Tulmar
