/*
 * Checks the small value types: colours, vectors, pixel rectangles, flag masks, fixed arrays,
 * typed handles, node filters, animated values and colours with an optional map. Each test builds
 * values directly and compares them with ==, so equality is under test as much as the operations.
 * Empty, inverted and null values get cases of their own.
 */
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/AnimatedType.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "tulmar/math/Flags.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/StaticArray.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/math/Vector3.h"

#include <gtest/gtest.h>

namespace Tulmar {

// A minimal definition that makeShared can instantiate. It has to stay outside the unnamed
// namespace, where it would become a type different from Tulmar::IMap.
class IMap {
public:
    virtual ~IMap() = default;
};

namespace {

TEST(Rgb, MonoAndExtremaIgnoreTheFourthLane) {
    // The fourth lane is far larger than the rest, so including it by mistake would change the
    // mean (0.3 + 0.6 + 0.9) / 3 = 0.6 and the maximum.
    const Rgb c(0.3f, 0.6f, 0.9f, 100.f);
    EXPECT_FLOAT_EQ(c.mono(), 0.6f);
    EXPECT_FLOAT_EQ(c.maxComponent(), 0.9f);
    EXPECT_FLOAT_EQ(c.minComponent(), 0.3f);
    EXPECT_EQ(c * 2.f, Rgb(0.6f, 1.2f, 1.8f, 200.f)) << "arithmetic covers all four lanes";
    EXPECT_EQ(Rgb(0.5f), Rgb(0.5f, 0.5f, 0.5f, 0.f));
    EXPECT_EQ(c[3], 100.f);
    // The compressed form does not carry the fourth lane, which comes back as 0.
    EXPECT_EQ(CompressedRgb(c).toRgb(), Rgb(0.3f, 0.6f, 0.9f));
}

TEST(Vector3, PositionsAndDirectionsCombineAsPointsAndOffsets) {
    const Pos p(1, 2, 3);
    const Dir d(0.5f, 0, -1);
    EXPECT_EQ(p + d, Pos(1.5f, 2, 2));
    // The offset leads from the first point to the second: 4 - 1, 4 - 2, 4 - 3.
    EXPECT_EQ(offset(p, Pos(4, 4, 4)), Dir(3, 2, 1));
    EXPECT_EQ(cross(Dir(1, 0, 0), Dir(0, 1, 0)), Dir(0, 0, 1));
    EXPECT_FLOAT_EQ(length(normalize(Dir(3, 4, 0))), 1.f);
    EXPECT_EQ(normalize(Dir()), Dir()) << "the zero vector stays zero, not NaN";
    EXPECT_EQ(max(Pos(1, 5, 0), Pos(2, 1, 0)), Pos(2, 5, 0));
    EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
}

TEST(Bucket, MaximaAreExclusive) {
    // The order is minimum x, minimum y, maximum x, maximum y, so the width is 6 - 2 and the
    // height 5 - 3.
    const Bucket b{2, 3, 6, 5};
    EXPECT_EQ(b.width(), 4);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(b.area(), 8);
    struct Case {
        Pixel p;
        bool inside;
    };
    // The pixel (5, 4) is the last one inside; x = 6 and y = 5 already lie outside.
    for (const Case& c :
         {Case{{2, 3}, true}, Case{{5, 4}, true}, Case{{6, 4}, false}, Case{{5, 5}, false}, Case{{1, 3}, false}}) {
        EXPECT_EQ(b.contains(c.p), c.inside) << c.p;
    }
    EXPECT_EQ(Bucket::fromSize({2, 3}, {4, 2}), b);
    EXPECT_TRUE((Bucket{0, 0, 0, 10}).isEmpty());
    EXPECT_TRUE((Bucket{5, 0, 2, 10}).isEmpty());
    EXPECT_EQ((Bucket{5, 0, 2, 10}).width(), 0) << "an inverted bucket has no width, not a negative one";
    // The result takes the larger minima, (4, 3), and the smaller maxima, (6, 4).
    EXPECT_EQ(b.intersection({4, 0, 10, 4}), (Bucket{4, 3, 6, 4}));
    EXPECT_TRUE(b.intersection({10, 10, 12, 12}).isEmpty());
    // Touching maxima are allowed here: both buckets end at (6, 5), and that limit belongs to
    // neither.
    EXPECT_TRUE(b.contains(Bucket{3, 3, 6, 5}));
    EXPECT_FALSE(b.contains(Bucket{3, 3, 7, 5}));
}

enum class Bits : u32 { A = 1, B = 2, C = 16 };

TEST(Flags, SetTestAndCombineMasks) {
    Flags<Bits> flags(Bits::A);
    flags.set(Bits::C);
    EXPECT_TRUE(flags.has(Bits::A));
    EXPECT_FALSE(flags.has(Bits::B));
    EXPECT_TRUE(flags.has(Bits::C));
    EXPECT_EQ(flags.bits(), 17u);
    flags.clear(Bits::A);
    EXPECT_EQ(flags, Flags<Bits>(Bits::C));
    EXPECT_EQ((Flags<Bits>(Bits::A) | Bits::B).bits(), 3u);
    EXPECT_TRUE((Flags<Bits>(Bits::A) & Bits::B).isEmpty());
    // 0x31 is 1 + 16 + 32. The bit 32 has no enumerator, and it must not disturb the test for 16.
    EXPECT_EQ(Flags<Bits>::fromBits(0x31).has(Bits::C), true);
    static_assert(sizeof(Flags<Bits>) == 4);
}

TEST(StaticArray, AggregateWithValueEquality) {
    StaticArray<i32, 3> a = {1, 2, 3};
    const auto b = StaticArray<i32, 3>::filled(7);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(b[2], 7);
    EXPECT_NE(a, b);
    a[0] = a[1] = a[2] = 7;
    EXPECT_EQ(a, b);
}

TEST(OpaqueHandle, ReadsBackOnlyAsItsOwnType) {
    struct Node {};
    struct Other {};
    Node node;
    const OpaqueHandle handle = OpaqueHandle::of(&node);
    EXPECT_EQ(handle.get<Node>(), &node);
    EXPECT_EQ(handle.get<Other>(), nullptr);
    EXPECT_EQ(handle, OpaqueHandle(&node, OpaqueHandle::typeHash<Node>()));
    // The cast pointer is only compared and never dereferenced. It keeps the address, so the type
    // hash alone makes the handles differ.
    EXPECT_NE(handle, OpaqueHandle::of(reinterpret_cast<Other*>(&node))) << "same address, other type";
    EXPECT_TRUE(OpaqueHandle().isNull());
}

TEST(ExcludedNodes, IncludeAndExcludeLists) {
    int a = 0, b = 0;
    const OpaqueHandle ha = OpaqueHandle::of(&a), hb = OpaqueHandle::of(&b);
    struct Case {
        bool include;
        Stack<OpaqueHandle> nodes;
        bool aPasses;
        bool bPasses;
    };
    // The flag decides what the list means, so the same list {ha} gives opposite answers in the
    // last two cases, and an empty list either passes or blocks both nodes.
    const Case cases[] = {
        {false, {}, true, true},    // the default lets everything pass
        {true, {}, false, false},   // an empty include list lets nothing pass
        {false, {ha}, false, true}, // exclude a
        {true, {ha}, true, false},  // include only a
    };
    for (const Case& c : cases) {
        const ExcludedNodes excluded{c.nodes, c.include};
        EXPECT_EQ(excluded.passes(ha), c.aPasses) << "include " << c.include << " count " << c.nodes.size();
        EXPECT_EQ(excluded.passes(hb), c.bPasses) << "include " << c.include << " count " << c.nodes.size();
    }
    EXPECT_EQ(ExcludedNodes(), (ExcludedNodes{{}, false}));
}

TEST(AnimatedType, StaticValueOrSamplesAndRegularity) {
    const AnimatedType<AffineTm> still(AffineTm::translation({1, 2, 3}));
    EXPECT_TRUE(still.isStatic());
    EXPECT_EQ(still.sampleCount(), 0);
    // There are no samples, so index 5 is valid here and needs no range check by the caller.
    EXPECT_EQ(still[5], AffineTm::translation({1, 2, 3})) << "every index reads the static value";
    EXPECT_TRUE(isRegular(still));
    EXPECT_FALSE(isRegular(AnimatedType<AffineTm>(AffineTm::scaling({0, 1, 1}))));

    AnimatedType<AffineTm> moving;
    // Resizing the sample list is enough to make the value animated, and the freshly created
    // samples already count as regular.
    moving.samples().resize(3);
    EXPECT_EQ(moving.sampleCount(), 3);
    EXPECT_TRUE(isRegular(moving));
    moving.samples()[1] = AffineTm::scaling({1, 1, 0});
    EXPECT_FALSE(isRegular(moving)) << "one collapsed sample makes the whole value irregular";
    // Going back to a static value also discards the samples; otherwise the collapsed one would
    // remain.
    moving.setStatic(AffineTm());
    EXPECT_TRUE(moving.isStatic());
    EXPECT_EQ(moving, AnimatedType<AffineTm>(AffineTm()));
}

TEST(ColorOrMap, MapCountsOnlyWhenEnabledAndPresent) {
    const SharedPtr<IMap> map = makeShared<IMap>();
    EXPECT_FALSE(ColorOrMap(Rgb(1.f)).usesMap());
    EXPECT_TRUE(ColorOrMap(Rgb(1.f), map).usesMap());
    EXPECT_FALSE(ColorOrMap(Rgb(1.f), map, false).usesMap());
    EXPECT_EQ(ColorOrMap(Rgb(1.f), map), ColorOrMap(Rgb(1.f), map));
    EXPECT_NE(ColorOrMap(Rgb(1.f), map), ColorOrMap(Rgb(1.f), makeShared<IMap>())) << "maps compare by identity";
    // Neither side uses a map, yet they differ, because the enabled flag takes part in the
    // comparison.
    EXPECT_NE(ColorOrMap(Rgb(1.f)), ColorOrMap(Rgb(1.f), nullptr, false));
}

} // namespace
} // namespace Tulmar
