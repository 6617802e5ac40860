/*
 * Tests the noise functions first and then the maps built on them. The kernel tests sweep a fixed
 * set of points and check range, repeatability, continuity and extreme input. The map tests place
 * a shading point, prepare a NoiseMap or CellularMap, and compare its answer with the kernels or
 * with a second map, which shows how size, colours, cell shape and UV mapper enter the result.
 * Data is set before ensurePrepared and evaluation follows it.
 */
#include "tintlib/CellularMap.h"
#include "tintlib/NoiseKernels.h"
#include "tintlib/NoiseMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tulmar {
namespace {

/// Points on a skewed grid that crosses lattice cells, negative coordinates and the origin.
Stack<Pos> samplePoints() {
    // Gives 41 x 41 = 1681 points, the same on every call, so a failing sweep can be repeated
    // exactly.
    Stack<Pos> points;
    for (i32 i = -20; i <= 20; ++i) {
        for (i32 j = -20; j <= 20; ++j) {
            // The steps are not whole numbers, so most points fall inside cells, where the noise
            // varies; x runs from -7.4 to 7.4 and i = j = 0 gives the origin.
            points.push(Pos(0.37f * f32(i), 0.29f * f32(j) + 0.11f * f32(i), 0.53f * f32(i - j)));
        }
    }
    return points;
}

TEST(NoiseKernelTest, GradientNoiseIsDeterministicInRangeAndVaries) {
    // Each bound starts at the opposite end of the range, so the first sample replaces them and
    // the spread checks below fail if the noise stays flat.
    f32 lowest = 1.f, highest = 0.f;
    for (const Pos& p : samplePoints()) {
        const f32 value = Detail::gradientNoise(p);
        // Compared bit for bit, without tolerance: the same point must give the same value on a
        // second call.
        ASSERT_EQ(value, Detail::gradientNoise(p));
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // A real noise spreads over much of its range rather than sitting near 0.5.
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    // Gradient noise passes through its midpoint at the lattice points.
    for (const Pos& lattice : {Pos(0, 0, 0), Pos(3, -2, 7), Pos(-100, 50, 1)}) {
        // At a whole-number point the offset to its own corner is zero and the other corners have
        // no weight, so the gradients contribute nothing and the middle of the 0 to 1 range
        // remains.
        EXPECT_FLOAT_EQ(Detail::gradientNoise(lattice), 0.5f);
    }
    // Close points give close values: the noise is continuous.
    EXPECT_NEAR(Detail::gradientNoise(Pos(0.3f, 0.4f, 0.5f)), Detail::gradientNoise(Pos(0.3001f, 0.4f, 0.5f)), 1e-3f);
}

TEST(NoiseKernelTest, FractalNoiseAddsOctaves) {
    const Pos p(0.37f, 1.29f, -0.53f);
    EXPECT_EQ(Detail::fractalNoise(p, 1.f), Detail::gradientNoise(p));
    // A level count of 0 behaves like 1: at least one octave is summed, so the answer is not empty
    // or divided by zero.
    EXPECT_EQ(Detail::fractalNoise(p, 0.f), Detail::gradientNoise(p));
    EXPECT_NE(Detail::fractalNoise(p, 6.f), Detail::gradientNoise(p));
    // A fractional level count blends continuously between its neighbours.
    EXPECT_NEAR(Detail::fractalNoise(p, 2.0001f), Detail::fractalNoise(p, 2.f), 1e-3f);
    // The sum of octaves must stay within 0 to 1 for whole, fractional and large level counts
    // alike, so it has to be scaled by the weight of the octaves used.
    for (const f32 levels : {1.f, 2.5f, 6.f, 20.f}) {
        for (const Pos& q : samplePoints()) {
            const f32 value = Detail::fractalNoise(q, levels);
            ASSERT_GE(value, 0.f);
            ASSERT_LE(value, 1.f);
        }
    }
}

TEST(NoiseKernelTest, ExtremeCoordinatesStayDefined) {
    // Coordinates such as 3e9 exceed the largest 32-bit integer, 2147483647, and converting such a
    // float to that type is undefined in C++. The kernels must therefore deal with large, infinite
    // and NaN input before they form cell indices.
    const f32 huge = std::numeric_limits<f32>::max();
    for (const Pos& p : {Pos(huge, -huge, 0.f), Pos(3e9f, 1e10f, -4e9f), Pos(std::nanf(""), 0.f, 0.f),
                         Pos(std::numeric_limits<f32>::infinity(), 1.f, 1.f)}) {
        const f32 value = Detail::fractalNoise(p, 6.f);
        // Comparisons with NaN are false, so these two range checks also fail if the noise answers
        // NaN.
        EXPECT_GE(value, 0.f);
        EXPECT_LE(value, 1.f);
        const Vector2 d = Detail::cellDistances(p);
        EXPECT_FALSE(std::isnan(d.x));
    }
}

TEST(NoiseKernelTest, CellDistancesAreOrderedAndBounded) {
    for (const Pos& p : samplePoints()) {
        const Vector2 d = Detail::cellDistances(p);
        ASSERT_EQ(d.x, Detail::cellDistances(p).x);
        ASSERT_GE(d.x, 0.f);
        // x is the distance to the nearest feature point and y to the second nearest; CHIPS relies
        // on this order, as it uses y - x.
        ASSERT_LE(d.x, d.y);
        // Some feature point of the 27 neighbouring cells is always within two cells' diagonal.
        ASSERT_LT(d.y, 2.f * std::sqrt(3.f));
    }
}

/// Maps are prepared through their data groups, as the plug-in does it.
class NoiseMapTest : public ::testing::Test {
protected:
    // Sets just the position, which is what the maps read when no UV mapper is given.
    Vantor::SettableShadeContext at(const Pos& p) {
        Vantor::SettableShadeContext context;
        context.positionValue = p;
        return context;
    }
};

TEST_F(NoiseMapTest, NoiseMapsAreDeterministicAcrossInstances) {
    const SharedPtr<NoiseMap> first = makeShared<NoiseMap>();
    const SharedPtr<NoiseMap> second = makeShared<NoiseMap>();
    // The braces copy the shared pointers, not the maps, so first and second themselves are
    // configured and prepared.
    for (const SharedPtr<NoiseMap>& map : {first, second}) {
        map->data().set(map->data().type, NoiseMap::Type::FRACTAL);
        map->ensurePrepared();
    }
    for (const Pos& p : samplePoints()) {
        const Vantor::SettableShadeContext context = at(Pos(p.x * 10.f, p.y * 10.f, p.z * 10.f));
        const f32 value = first->computeNoise(context, nullptr);
        // Two separate maps with equal data must agree to the last bit, so the noise may not
        // depend on a seed or state of the instance.
        ASSERT_EQ(value, second->computeNoise(context, nullptr));
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
    }
}

TEST_F(NoiseMapTest, SizeScalesTheNoise) {
    const SharedPtr<NoiseMap> small = makeShared<NoiseMap>();
    small->data().set(small->data().size, 1.f);
    const SharedPtr<NoiseMap> large = makeShared<NoiseMap>();
    large->data().set(large->data().size, 10.f);
    small->ensurePrepared();
    large->ensurePrepared();
    // A point ten times further out at ten times the size sees the same noise.
    EXPECT_FLOAT_EQ(large->computeNoise(at(Pos(3.7f, 2.1f, 0.4f)), nullptr),
                    small->computeNoise(at(Pos(0.37f, 0.21f, 0.04f)), nullptr));
}

TEST_F(NoiseMapTest, NoiseMapBlendsItsColoursByTheNoise) {
    const SharedPtr<NoiseMap> map = makeShared<NoiseMap>();
    // The noise n is the weight of color2: with n = 0.3 the answer would be red 0.7 and blue 0.3.
    map->data().set(map->data().color1, ColorOrMap(Rgb(1.f, 0.f, 0.f)));
    map->data().set(map->data().color2, ColorOrMap(Rgb(0.f, 0.f, 1.f)));
    map->data().set(map->data().size, 1.f);
    map->ensurePrepared();
    const Vantor::SettableShadeContext context = at(Pos(0.37f, 0.21f, 0.04f));
    const f32 n = map->computeNoise(context, nullptr);
    const RgbAlpha color = map->evalColorImpl(context, nullptr);
    EXPECT_NEAR(color.color.r, 1.f - n, 1e-5f);
    EXPECT_NEAR(color.color.b, n, 1e-5f);
}

TEST_F(NoiseMapTest, CellShapesWeightTheFeatureDistances) {
    const Pos p(3.3f, -1.7f, 2.2f);
    // The map divides the point by its size before looking for cells, so size 2 turns (3.3, -1.7,
    // 2.2) into (1.65, -0.85, 1.1).
    const Vector2 d = Detail::cellDistances(Pos(p.x / 2.f, p.y / 2.f, p.z / 2.f));
    // CIRCULAR grows with the distance from the nearest feature point, while CHIPS falls to 0
    // where two feature points are equally near. Both distances can exceed 1, hence the cap.
    const std::pair<CellularMap::CellShape, f32> cases[] = {
        {CellularMap::CellShape::CIRCULAR, std::min(1.f, d.x)},
        {CellularMap::CellShape::CHIPS, std::min(1.f, d.y - d.x)},
    };
    for (const auto& [shape, expected] : cases) {
        SCOPED_TRACE(i32(shape));
        const SharedPtr<CellularMap> map = makeShared<CellularMap>();
        map->data().set(map->data().shape, shape);
        map->data().set(map->data().size, 2.f);
        map->ensurePrepared();
        EXPECT_FLOAT_EQ(map->computeNoise(at(p), nullptr), expected);
        for (const Pos& q : samplePoints()) {
            const f32 value = map->computeNoise(at(q), nullptr);
            ASSERT_GE(value, 0.f);
            ASSERT_LE(value, 1.f);
        }
    }
}

TEST_F(NoiseMapTest, NoiseFollowsTheUvMapper) {
    const SharedPtr<UvMapper> mapper = makeShared<UvMapper>();
    // Without tiling the coordinates reach the noise as they were set, so the result can be
    // compared with the kernel at the same point.
    mapper->data().set(mapper->data().wrapU, UvMapper::WrapMode::NO_TILING);
    mapper->data().set(mapper->data().wrapV, UvMapper::WrapMode::NO_TILING);
    const SharedPtr<NoiseMap> map = makeShared<NoiseMap>();
    map->data().set(map->data().uvMapper, EntityHolder<UvMapper>(mapper));
    map->data().set(map->data().size, 1.f);
    map->ensurePrepared();
    Vantor::SettableShadeContext context;
    context.channels[0].uvw = Pos(0.37f, 0.21f, 0.04f);
    // A decoy: a map that still read the position would land on a lattice point and answer 0.5.
    context.positionValue = Pos(9.f, 9.f, 9.f);
    EXPECT_FLOAT_EQ(map->computeNoise(context, nullptr), Detail::gradientNoise(Pos(0.37f, 0.21f, 0.04f)));
}

} // namespace
} // namespace Tulmar
