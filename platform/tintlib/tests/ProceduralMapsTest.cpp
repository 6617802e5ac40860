/*
 * Evaluates the procedural maps at hand-picked points and compares the answers with values worked
 * out by hand. Most tests set a map's data group, call ensurePrepared, describe the point in a
 * settable shade context and then call an evaluation function with a null cache. Settings have to
 * be in place before the preparation; the one test that changes a setting afterwards prepares the
 * map again itself. Small map classes serve as inputs whose answer is known in advance, and a
 * context with a computed ray hit replaces real geometry for the rounded edges.
 */
#include "tintlib/DistanceMap.h"
#include "tintlib/FractalMap.h"
#include "tintlib/HairFurMapBase.h"
#include "tintlib/MultiMap.h"
#include "tintlib/RoundEdgesMap.h"
#include "tintlib/TriplanarMap.h"
#include "tintlib/UvwRandomizerMap.h"
#include "tintlib/WireframeMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <set>

namespace Tulmar {
namespace {

// The uv square covers the plane from -2 to 2 on both axes for the Mandelbrot case: uv (0.5, 0.5)
// is c = 0 and uv (1, 1) is c = (2, 2), whose squared length of 8 is already past the escape limit
// of 4.
TEST(FractalMapTest, InsidePointsSurviveAndOutsidePointsEscape) {
    const std::tuple<FractalMap::Type, Vector2, bool> cases[] = {
        // The mandelbrot set holds c = 0 (uv (0.5, 0.5)) but not c = (2, 2).
        {FractalMap::Type::MANDELBROT, {0.5f, 0.5f}, true},
        {FractalMap::Type::MANDELBROT, {1.f, 1.f}, false},
        {FractalMap::Type::MANDELRECT, {0.5f, 0.5f}, true},
        // The default Julia constant keeps z = 0 bounded; far points escape.
        {FractalMap::Type::JULIA, {0.5f, 0.5f}, true},
        {FractalMap::Type::JULIA, {0.f, 0.f}, false},
    };
    for (const auto& [type, uv, inside] : cases) {
        SCOPED_TRACE(testing::Message() << "type " << i32(type) << " uv " << uv);
        const SharedPtr<FractalMap> map = makeShared<FractalMap>();
        map->data().set(map->data().type, type);
        map->ensurePrepared();
        const f32 value = map->valueAt(uv);
        // A point that stays bounded must give exactly 1. For escaping points just an upper bound
        // is checked, so the test does not depend on how the escape is shaded.
        if (inside) {
            EXPECT_EQ(value, 1.f);
        } else {
            EXPECT_LT(value, 0.1f);
        }
    }
}

TEST(FractalMapTest, JuliaConstantIsClampedPerComponent) {
    FractalMap map;
    // The first component is cut from 5 to 2 while the second stays as it was. Limiting the length
    // of the vector instead would have changed both. The map is never prepared, so the clamping
    // has to happen in the data group.
    map.data().set(map.data().juliaConstant, Vector2(5.f, -0.5f));
    EXPECT_EQ(map.data().get(map.data().juliaConstant), Vector2(2.f, -0.5f));
}

TEST(MultiMapTest, SlotChoiceIsDeterministicPerInstanceAndFollowsTheFrequencies) {
    const SharedPtr<MultiMap> map = makeShared<MultiMap>();
    // Frequencies 3, 1 and 0 add up to 4, so the slots should get shares of 3/4, 1/4 and nothing.
    map->data().set(map->data().slots, Stack<MultiMap::MapSlot>{{ColorOrMap(Rgb(1.f, 0.f, 0.f)), 3.f},
                                                                {ColorOrMap(Rgb(0.f, 1.f, 0.f)), 1.f},
                                                                {ColorOrMap(Rgb(0.f, 0.f, 1.f)), 0.f}});
    map->ensurePrepared();
    Vantor::SettableShadeContext context;
    StaticArray<i32, 3> counts{};
    for (u64 instance = 0; instance < 4000; ++instance) {
        context.instance = instance;
        const i32 slot = map->slotIndex(context);
        // Asking twice at the same point must give the same slot, otherwise an instance would
        // change its colour between samples.
        ASSERT_EQ(slot, map->slotIndex(context));
        // This has to be an ASSERT: the slot indexes counts on the next line, and -1 means that
        // there is no slot.
        ASSERT_GE(slot, 0);
        ++counts[slot];
    }
    // For 4000 independent draws the standard deviation of a share of 0.75 is about 0.007, so a
    // tolerance of 0.05 leaves ample room for an uneven hash while still telling 3/4 from an equal
    // split.
    EXPECT_NEAR(f32(counts[0]) / 4000.f, 0.75f, 0.05f);
    EXPECT_NEAR(f32(counts[1]) / 4000.f, 0.25f, 0.05f);
    // A slot of frequency 0 must not be drawn even once, hence the exact comparison.
    EXPECT_EQ(counts[2], 0);
}

TEST(MultiMapTest, IdModesTakeTheSlotOfTheId) {
    const SharedPtr<MultiMap> map = makeShared<MultiMap>();
    map->data().set(map->data().slots, Stack<MultiMap::MapSlot>{{ColorOrMap(Rgb(1.f, 0.f, 0.f)), 1.f},
                                                                {ColorOrMap(Rgb(0.f, 1.f, 0.f)), 1.f}});
    map->data().set(map->data().mode, Randomizer::Mode::MATERIAL_ID);
    map->ensurePrepared();
    Vantor::SettableShadeContext context;
    // Ids past the last slot wrap around: with two slots, 2 gives 0 and 5 gives 1. A negative id
    // takes slot 0 and is not wrapped, as -3 would then land in slot 1.
    const std::pair<i32, i32> cases[] = {{0, 0}, {1, 1}, {2, 0}, {5, 1}, {-3, 0}};
    for (const auto& [id, slot] : cases) {
        context.materialIndexValue = id;
        EXPECT_EQ(map->slotIndex(context), slot) << id;
    }
    context.materialIndexValue = 1;
    EXPECT_EQ(map->evalColorImpl(context, nullptr).color, Rgb(0.f, 1.f, 0.f, 1.f));

    // Without slots the index is -1, and the colour evaluation has to answer opaque black instead
    // of looking up a slot.
    const SharedPtr<MultiMap> empty = makeShared<MultiMap>();
    empty->ensurePrepared();
    EXPECT_EQ(empty->slotIndex(context), -1);
    EXPECT_EQ(empty->evalColorImpl(context, nullptr).color, Rgb(0.f, 0.f, 0.f, 1.f));
}

TEST(TriplanarMapTest, NormalChoosesTheProjection) {
    const SharedPtr<TriplanarMap> map = makeShared<TriplanarMap>();
    TriplanarMap::TriplanarMapData& data = map->data();
    data.set(data.inputMaps, StaticArray<ColorOrMap, 3>{ColorOrMap(Rgb(1.f, 0.f, 0.f)), ColorOrMap(Rgb(0.f, 1.f, 0.f)),
                                                        ColorOrMap(Rgb(0.f, 0.f, 1.f))});
    // With this flag off, each of the three axes uses its own map: red for x, green for y and blue
    // for z.
    data.set(data.useOnlyMap0, false);
    data.set(data.blending, ColorOrMap(Rgb(1.f, 1.f, 1.f)));
    data.set(data.space, TriplanarMap::Space::WORLD);
    map->ensurePrepared();
    Vantor::SettableShadeContext context;
    // The normal points along negative z and must still choose the third map in full, so the sign
    // of a component does not matter.
    context.shadingNormal = Dir(0.f, 0.f, -1.f);
    EXPECT_EQ(map->evalColorImpl(context, nullptr).color.b, 1.f);
    // A normal half-way between x and y has equal components there and none along z, so the first
    // two maps share the weight evenly.
    context.shadingNormal = normalize(Dir(1.f, 1.f, 0.f));
    const StaticArray<f32, 3> w = map->weights(context, nullptr);
    EXPECT_NEAR(w[0], 0.5f, 1e-5f);
    EXPECT_NEAR(w[1], 0.5f, 1e-5f);
    // In object space the object's quarter turn about z swaps what x and y see.
    const SharedPtr<TriplanarMap> local = makeShared<TriplanarMap>();
    local->data().set(local->data().space, TriplanarMap::Space::LOCAL);
    local->ensurePrepared();
    // After the quarter turn the world's x axis lies along the object's y axis. The normal (1, 0,
    // 0) therefore puts its whole weight on index 1, where world space would have put it on index
    // 0.
    context.objectToWorld = AffineTm::rotationZ(0.5f * std::numbers::pi_v<f32>);
    context.shadingNormal = Dir(1.f, 0.f, 0.f);
    EXPECT_NEAR(local->weights(context, nullptr)[1], 1.f, 1e-5f);
}

TEST(DistanceMapTest, ColoursByTheDistanceToTheNearestTriangle) {
    const SharedPtr<DistanceMap> map = makeShared<DistanceMap>();
    DistanceMap::DistanceMapData& data = map->data();
    TriangleGeometry floor;
    // A right triangle in the plane z = 0 with legs of 10 along x and y. Each corner has four
    // floats, the last of which stays 0 here. The order of the corners makes the triangle face +Z,
    // which the check for the inside further down relies on.
    floor.corners = {StaticArray<f32, 4>{0.f, 0.f, 0.f, 0.f}, StaticArray<f32, 4>{10.f, 0.f, 0.f, 0.f},
                     StaticArray<f32, 4>{0.f, 10.f, 0.f, 0.f}};
    data.set(data.distanceFrom, Stack<TriangleGeometry>{floor});
    data.set(data.distanceNear, 1.f);
    data.set(data.distanceFar, 3.f);
    data.set(data.colorNear, ColorOrMap(Rgb(0.f, 0.f, 0.f)));
    data.set(data.colorFar, ColorOrMap(Rgb(1.f, 1.f, 1.f)));
    map->ensurePrepared();
    Vantor::SettableShadeContext context;
    // The expected red is (distance - 1) / 2, clamped to 0..1, because the colours run from black
    // at distance 1 to white at distance 3. A height of 0.5 gives 0, a height of 2 gives 0.5 and a
    // height of 9 is cut to 1.
    const std::pair<Pos, f32> cases[] = {
        {Pos(1.f, 1.f, 0.5f), 0.f},
        {Pos(1.f, 1.f, 2.f), 0.5f},
        {Pos(1.f, 1.f, 9.f), 1.f},
        // Beyond an edge the distance is to the edge, beyond a corner to the corner.
        {Pos(-2.f, 1.f, 0.f), 0.5f},
        {Pos(-2.f, -2.f, 0.f), std::clamp((std::sqrt(8.f) - 1.f) / 2.f, 0.f, 1.f)},
    };
    for (const auto& [position, red] : cases) {
        SCOPED_TRACE(testing::Message() << position);
        context.positionValue = position;
        EXPECT_NEAR(map->evalColorImpl(context, nullptr).color.r, red, 1e-5f);
    }
    // The point is now behind the face, so it counts as inside. Its distance of 2 would give a mid
    // grey if the inside colour were not in use.
    context.positionValue = Pos(1.f, 1.f, -2.f);
    EXPECT_TRUE(map->nearest(context.positionValue)->inside);
    data.set(data.useColorInside, true);
    // The map was already prepared above, so it is prepared again directly to take over the
    // changed setting. The red expected below is the default inside colour, since the test sets
    // none.
    map->prepareForRendering();
    EXPECT_EQ(map->evalColorImpl(context, nullptr).color, Rgb(1.f, 0.f, 0.f, 1.f));

    // With no triangles there is no nearest one, and the map answers its far colour as if
    // everything were out of reach.
    const SharedPtr<DistanceMap> empty = makeShared<DistanceMap>();
    empty->data().set(empty->data().colorFar, ColorOrMap(Rgb(0.5f, 0.5f, 0.5f)));
    empty->ensurePrepared();
    EXPECT_FALSE(empty->nearest(Pos()));
    EXPECT_EQ(empty->evalColorImpl(context, nullptr).color.r, 0.5f);
}

TEST(WireframeMapTest, BarycentricsPickBaseEdgeOrVertex) {
    const SharedPtr<WireframeMap> map = makeShared<WireframeMap>();
    map->data().set(map->data().showVertices, true);
    map->data().set(map->data().edgeWidthScreen, 5.f);
    map->data().set(map->data().vertexWidthScreen, 5.f);
    map->ensurePrepared();
    Vantor::SettableShadeContext context;
    // A barycentric coordinate near 0 means that the point is close to an edge, one near 1 that it
    // is close to a corner. The last point is near two edges as well as a corner, so it also shows
    // that the vertex colour wins over the edge colour. Black, red and green are the defaults of
    // the map.
    const std::pair<Dir, Rgb> cases[] = {
        {Dir(0.3f, 0.3f, 0.4f), Rgb(0.f, 0.f, 0.f, 1.f)},
        {Dir(0.01f, 0.49f, 0.5f), Rgb(1.f, 0.f, 0.f, 1.f)},
        {Dir(0.98f, 0.01f, 0.01f), Rgb(0.f, 1.f, 0.f, 1.f)},
    };
    for (const auto& [barycentrics, color] : cases) {
        SCOPED_TRACE(testing::Message() << barycentrics);
        context.barycentricValue = barycentrics;
        EXPECT_EQ(map->evalColorImpl(context, nullptr).color, color);
    }
}

TEST(PassThroughMapsTest, RandomizerAndRoundEdgesKeepTheirInputs) {
    Vantor::SettableShadeContext context;
    const SharedPtr<UvwRandomizerMap> randomizer = makeShared<UvwRandomizerMap>();
    randomizer->data().set(randomizer->data().input, ColorOrMap(Rgb(0.2f, 0.3f, 0.4f)));
    // The default range has equal ends of 1, which leaves the coordinates unscaled.
    EXPECT_EQ(randomizer->data().get(randomizer->data().scaleU), (UvwRandomizerMap::RandomizedParam{1.f, 1.f, 0.f}));
    randomizer->ensurePrepared();
    // The input is a plain colour without a map, so no change of coordinates can show in the
    // result.
    EXPECT_EQ(randomizer->evalColorImpl(context, nullptr).color, Rgb(0.2f, 0.3f, 0.4f, 1.f));

    const SharedPtr<RoundEdgesMap> edges = makeShared<RoundEdgesMap>();
    edges->data().set(edges->data().radius, 0.f);
    // A radius of 0 is raised to 1e-6 when it goes through the data group, so the map always has a
    // positive radius to work with.
    EXPECT_EQ(edges->data().get(edges->data().radius), 1e-6f);
    edges->ensurePrepared();
    EXPECT_EQ(edges->evalBumpImpl(context, nullptr), Dir());
}

/// A map showing the point's channel-1 coordinates as its red and green.
class UvColourMap final : public IMap {
public:
    // The third coordinate comes out as blue, so a test can read all three from one colour. The
    // channel is fixed at 1, and whatever alters the coordinates has to do so on that channel to
    // be seen.
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        const Pos uvw = context.uvw(1);
        return {Rgb(uvw.x, uvw.y, uvw.z), 1.f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

using Range = UvwRandomizerMap::RandomizedParam;

/// The randomiser over UvColourMap, reading channel 1, its ranges set by `setup`.
SharedPtr<UvwRandomizerMap> randomizer(const std::function<void(UvwRandomizerMap::UvwRandomizerData&)>& setup) {
    const SharedPtr<UvwRandomizerMap> map = makeShared<UvwRandomizerMap>();
    UvwRandomizerMap::UvwRandomizerData& data = map->data();
    data.set(data.input, ColorOrMap(Rgb(), makeShared<UvColourMap>()));
    // Must match the channel that UvColourMap reads, otherwise the changes made by the randomiser
    // would not show.
    data.set(data.tilingMapChannel, 1);
    // Runs after the common settings and before the preparation, so a test can override the former
    // and its ranges are in place for the latter.
    setup(data);
    map->ensurePrepared();
    return map;
}

TEST(UvwRandomizerMapTest, FixedRangesOffsetRotateAndScaleTheCoordinates) {
    using D = UvwRandomizerMap::UvwRandomizerData;
    const f32 quarter = std::numbers::pi_v<f32> / 2.f;
    struct Case {
        const char* name;
        std::function<void(D&)> setup;
        Pos expected;
    };
    // A range is lowest value, highest value and step. With equal ends the draw has a single
    // possible result, so the expectations hold for any seed and mode. The quarter turn is about
    // the origin and takes (0.2, 0.6) to (-0.6, 0.2). In the last case 0.2 * 2 + 0.5 gives 0.9;
    // adding the offset first would give 1.4.
    const Case cases[] = {
        {"nothing to draw", [](D&) {}, Pos(0.2f, 0.6f, 0.3f)},
        {"offsets", [](D& d) { d.set(d.offsetU, Range{0.25f, 0.25f, 0.f}), d.set(d.offsetV, Range{-1.f, -1.f, 0.f}); },
         Pos(0.45f, -0.4f, 0.3f)},
        {"a quarter turn", [&](D& d) { d.set(d.rotationW, Range{quarter, quarter, 0.f}); }, Pos(-0.6f, 0.2f, 0.3f)},
        {"scales", [](D& d) { d.set(d.scaleU, Range{2.f, 2.f, 0.f}), d.set(d.scaleV, Range{3.f, 3.f, 0.f}); },
         Pos(0.4f, 1.8f, 0.3f)},
        {"locked scales take U's",
         [](D& d) {
             // V has a scale of its own here, which the lock has to override: 0.6 * 2 gives 1.2,
             // whereas V's own 3 would give 1.8.
             d.set(d.scaleU, Range{2.f, 2.f, 0.f}), d.set(d.scaleV, Range{3.f, 3.f, 0.f});
             d.set(d.scaleLock, true);
         },
         Pos(0.4f, 1.2f, 0.3f)},
        {"scale before offset",
         [](D& d) { d.set(d.scaleU, Range{2.f, 2.f, 0.f}), d.set(d.offsetU, Range{0.5f, 0.5f, 0.f}); },
         Pos(0.9f, 0.6f, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vantor::SettableShadeContext context;
        context.channels[1].uvw = Pos(0.2f, 0.6f, 0.3f);
        const Rgb seen = randomizer(c.setup)->evalColorImpl(context, nullptr).color;
        EXPECT_NEAR(seen.r, c.expected.x, 1e-5f);
        EXPECT_NEAR(seen.g, c.expected.y, 1e-5f);
        EXPECT_NEAR(seen.b, c.expected.z, 1e-5f);
    }
}

TEST(UvwRandomizerMapTest, TheKeyOfTheModeDrawsTheValueAndTheStepRestrictsIt) {
    using M = Randomizer::Mode;
    // The U offset drawn from [0, 1] with the mode and seed, at a point of the instance and material id given.
    const auto offsetAt = [](const M mode, const i32 seed, const u64 instance, const i32 materialId,
                             const f32 step = 0.f) {
        // A new map and a new context are made for each call, so equal answers come from the key
        // alone and not from anything kept between calls.
        const SharedPtr<UvwRandomizerMap> map = randomizer([&](UvwRandomizerMap::UvwRandomizerData& d) {
            d.set(d.mode, mode);
            d.set(d.seed, seed);
            d.set(d.offsetU, Range{0.f, 1.f, step});
        });
        Vantor::SettableShadeContext context;
        context.instance = instance;
        context.materialIndexValue = materialId;
        return map->evalColorImpl(context, nullptr).color.r;
    };
    std::set<f32> bySeed;
    std::set<f32> byInstance;
    std::set<f32> byIdAcrossSeeds;
    // Each set varies one thing: the seed at instance 3, the instance at seed 0, and the seed
    // again in a mode that goes by material id. Equal draws are equal to the last bit, so the size
    // of a set is the number of different draws.
    for (i32 k = 0; k < 8; ++k) {
        const f32 offset = offsetAt(M::HASH_INSTANCE, k, 3, 0);
        EXPECT_GE(offset, 0.f);
        EXPECT_LE(offset, 1.f);
        bySeed.insert(offset);
        byInstance.insert(offsetAt(M::HASH_INSTANCE, 0, u64(k), 0));
        byIdAcrossSeeds.insert(offsetAt(M::MATERIAL_ID, k, 3, 5));
        // With a step of 0.5 only 0, 0.5 and 1 can be drawn.
        const f32 stepped = offsetAt(M::HASH_INSTANCE, k, 3, 0, 0.5f);
        EXPECT_TRUE(stepped == 0.f || stepped == 0.5f || stepped == 1.f) << stepped;
    }
    // Seeds and instances draw other values; an id mode draws by the id alone, whatever the seed.
    EXPECT_GT(bySeed.size(), 4u);
    // Up to three of the eight draws may coincide; the test asks for variety, not for a hash
    // without collisions.
    EXPECT_GT(byInstance.size(), 4u);
    EXPECT_EQ(byIdAcrossSeeds.size(), 1u);
    EXPECT_NE(offsetAt(M::MATERIAL_ID, 0, 3, 5), offsetAt(M::MATERIAL_ID, 0, 3, 6));
    // The same point always draws the same value.
    EXPECT_EQ(offsetAt(M::HASH_INSTANCE, 4, 3, 0), offsetAt(M::HASH_INSTANCE, 4, 3, 0));
}

/// The top of a box at z = 0 whose side x = `side` rises from it: rays from below the top (inside the box) meet the
/// side from inside, where its outward normal is +X. The point shaded lies at the origin, facing +Z.
class BoxEdgeContext final : public Vantor::SettableShadeContext {
public:
    explicit BoxEdgeContext(const f32 side)
        : mSide(side) {}
    // Intersects the ray with the plane x = mSide alone. Rays that start on or above the top miss,
    // as do those that do not head towards +X, which also keeps the divisor below positive. The
    // direction is taken to have unit length, so the quotient is a distance: from x = 0 straight
    // along +X to a side at 5 it is 5.
    Optional<SurfaceFound> traceSurface(const Pos& origin, const Dir& direction, const f32 maxDistance) const override {
        if (origin.z >= 0.f || direction.x <= 0.f) {
            return NONE;
        }
        const f32 distance = (mSide - origin.x) / direction.x;
        // A negative distance means that the side lies behind the origin. Exactly 0 is still a
        // hit, which allows for a point right on the edge.
        if (distance < 0.f || distance > maxDistance) {
            return NONE;
        }
        return SurfaceFound{distance, Dir(1.f, 0.f, 0.f)};
    }

private:
    f32 mSide;
};

TEST(RoundEdgesMapTest, NearAnEdgeTheNormalBendsTowardsTheOtherFace) {
    struct Case {
        const char* name;
        f32 side;
        f32 radiusMultiplier;
        // The normal the bump tilts +Z to: normalize(n - slope).
        Dir tilted;
    };
    // The slope along x is 1 - side / (radius * multiplier), but not below 0. With a radius of 10,
    // a side at 0 gives 1, a side at 5 gives 0.5, a side at 12 gives 0, and a side at 10 with a
    // multiplier of 2 gives 0.5 again. A slope of 1 tilts the normal by 45 degrees, half-way
    // between the two faces.
    const Case cases[] = {
        {"at the edge half-way between the faces", 0.f, 1.f, normalize(Dir(1.f, 0.f, 1.f))},
        {"half the radius away", 5.f, 1.f, normalize(Dir(0.5f, 0.f, 1.f))},
        {"a radius multiplier of 2 reaches twice as far", 10.f, 2.f, normalize(Dir(0.5f, 0.f, 1.f))},
        {"beyond the radius", 12.f, 1.f, Dir(0.f, 0.f, 1.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedPtr<RoundEdgesMap> map = makeShared<RoundEdgesMap>();
        RoundEdgesMap::RoundEdgesMapData& data = map->data();
        data.set(data.radius, 10.f);
        data.set(data.radiusMultiplier, ColorOrMap(Rgb(c.radiusMultiplier, c.radiusMultiplier, c.radiusMultiplier)));
        // Four directions, one of which points at the side.
        data.set(data.samplesCount, 4);
        map->ensurePrepared();
        const BoxEdgeContext context(c.side);
        const Dir slope = map->evalBumpImpl(context, nullptr);
        // The bump is a slope to be subtracted from the normal, so bending towards +X takes a
        // negative x in the slope.
        const Dir tilted = normalize(Dir(0.f, 0.f, 1.f) - slope);
        for (i32 axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(tilted[axis], c.tilted[axis], 1e-3f) << "axis " << axis;
        }
    }
}

/// A map answering one bump everywhere.
class FixedBumpMap final : public IMap {
public:
    explicit FixedBumpMap(const Dir& bump)
        : mBump(bump) {}
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return mBump; }
    void prepareForRendering() const override {}

private:
    Dir mBump;
};

TEST(RoundEdgesMapTest, TheOverallMultiplierScalesTheRoundingAndTheAddedBump) {
    const SharedPtr<FixedBumpMap> added = makeShared<FixedBumpMap>(Dir(0.f, 1.f, 0.f));
    const SharedPtr<RoundEdgesMap> map = makeShared<RoundEdgesMap>();
    RoundEdgesMap::RoundEdgesMapData& data = map->data();
    data.set(data.radius, 10.f);
    data.set(data.samplesCount, 4);
    data.set(data.overallBumpMultiplier, 4.f);
    data.set(data.additionalBump, ColorOrMap(Rgb(), added));
    data.set(data.additionalBumpStrength, 0.5f);
    map->ensurePrepared();
    // At the edge the rounding's slope is (-1, 0, 0); the added bump brings 0.5 (0, 1, 0).
    const Dir slope = map->evalBumpImpl(BoxEdgeContext(0.f), nullptr);
    // The overall multiplier of 4 applies to the sum of both parts: 4 * -1 from the rounding and 4
    // * 0.5 * 1 from the added bump. If it scaled the rounding alone, y would be 0.5.
    EXPECT_NEAR(slope.x, -4.f, 1e-3f);
    EXPECT_NEAR(slope.y, 2.f, 1e-3f);
    EXPECT_NEAR(slope.z, 0.f, 1e-3f);
}

/// A strand map as the plug-in builds one on the base.
class StrandIndexMap final : public HairFurMapBase<StrandIndexMap> {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override {
        // The base yields a strand only for a primitive index within the count of 3. The value -1
        // marks a point without a strand, which cannot be mistaken for strand 0.
        const Optional<i32> strand = strandOf(context, 3);
        return {strand ? f32(*strand) : -1.f, 1.f};
    }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

TEST(HairFurMapBaseTest, StrandIsThePrimitiveWithinTheCount) {
    const StrandIndexMap map;
    Vantor::SettableShadeContext context;
    // Index 2 is the last strand and 3 is already outside, so the pair fixes the upper bound as
    // exclusive.
    const std::pair<i32, f32> cases[] = {{0, 0.f}, {2, 2.f}, {3, -1.f}, {-1, -1.f}};
    for (const auto& [primitive, expected] : cases) {
        context.primitive = primitive;
        EXPECT_EQ(map.evalMonoImpl(context, nullptr).value, expected) << primitive;
    }
}

} // namespace
} // namespace Tulmar
