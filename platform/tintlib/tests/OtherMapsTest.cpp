/*
 * Tests the constant, bump converter, ambient occlusion, sky, debug and text maps by evaluating
 * them at hand-made shading points and comparing with values worked out by hand. Small helper maps
 * serve as inputs whose answers are known, and one special context answers shadow queries by a
 * rule and counts them. Most tests set a map's data, call ensurePrepared and then evaluate with no
 * cache. The sky tests mostly call eval straight after changing the data, and the text tests also
 * inspect the image that fill returns.
 */
#include "tintlib/AoMap.h"
#include "tintlib/BumpConverterMap.h"
#include "tintlib/ConstantColorMap.h"
#include "tintlib/DebugMap.h"
#include "tintlib/SkyMap.h"
#include "tintlib/TextMap.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Tulmar {
namespace {

/// A map answering fixed values, to tell a map's input apart from its constant.
class FixedMap final : public IMap {
public:
    // The mean of this colour is 0.2 while the mono answer is 0.7, so a map that derived its mono
    // value from the input's colour would be noticed.
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {Rgb(0.1f, 0.2f, 0.3f), 0.5f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {0.7f, 0.5f}; }
    // Not zero, so that a bump taken directly from this map would show up in the converter test,
    // which expects none.
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {1.f, 2.f, 3.f}; }
    void prepareForRendering() const override { ++preparations; }
    // Mutable because preparation is a const method; it lets a test see how often the map was
    // prepared.
    mutable i32 preparations = 0;
};

TEST(ConstantColorMapTest, AnswersNanUntilPreparedThenItsColour) {
    const SharedPtr<ConstantColorMap> map = makeShared<ConstantColorMap>();
    map->data().set(map->data().color, Rgb(0.3f, 0.6f, 0.9f));
    map->data().set(map->data().alpha, 0.5f);
    const Vantor::SettableShadeContext context;
    // These two checks must come before getConstantValue, since that call prepares the map and
    // ends the NaN answers.
    EXPECT_TRUE(std::isnan(map->evalColorImpl(context, nullptr).color.r));
    EXPECT_TRUE(std::isnan(map->evalMonoImpl(context, nullptr).value));
    // Asking for the constant prepares the map.
    const Optional<PreparedColorOrMap> constant = map->getConstantValue();
    // Stops the test on an empty result, because the lines below dereference it.
    ASSERT_TRUE(constant);
    // The alpha set on the map appears twice, in the fourth component of the colour and in the
    // separate alpha.
    EXPECT_EQ(constant->color, (RgbAlpha{Rgb(0.3f, 0.6f, 0.9f, 0.5f), 0.5f}));
    // The mono value is the mean of the channels: (0.3 + 0.6 + 0.9) / 3 = 0.6.
    EXPECT_NEAR(constant->mono, 0.6f, 1e-6f);
    EXPECT_EQ(constant->monoAlpha, 0.5f);
    EXPECT_EQ(map->evalColorImpl(context, nullptr), constant->color);
    EXPECT_EQ(map->evalBumpImpl(context, nullptr), Dir());
}

TEST(BumpConverterMapTest, PassesItsInputThrough) {
    const SharedPtr<FixedMap> input = makeShared<FixedMap>();
    const Vantor::SettableShadeContext context;
    struct Case {
        const char* name;
        Optional<ColorOrMap> map;
        RgbAlpha color;
        MonoAlpha mono;
        Dir bump;
    };
    // The rows run through the fallbacks. No input gives black with alpha 0; a plain colour gives
    // alpha 1 and its mean (0.6 + 0.3 + 0) / 3 = 0.3 as mono; a disabled map gives way to the
    // colour beside it; an enabled map replaces that colour and keeps its own alpha of 0.5.
    const Case cases[] = {
        {"no input", NONE, {Rgb(), 0.f}, {0.f, 0.f}, Dir()},
        {"colour only", ColorOrMap(Rgb(0.6f, 0.3f, 0.f)), {Rgb(0.6f, 0.3f, 0.f, 1.f), 1.f}, {0.3f, 1.f}, Dir()},
        {"disabled map",
         ColorOrMap(Rgb(0.6f, 0.3f, 0.f), input, false),
         {Rgb(0.6f, 0.3f, 0.f, 1.f), 1.f},
         {0.3f, 1.f},
         Dir()},
        // The bump comes from the input's values around the point, which are the same everywhere here.
        {"map", ColorOrMap(Rgb(0.6f, 0.3f, 0.f), input), {Rgb(0.1f, 0.2f, 0.3f), 0.5f}, {0.7f, 0.5f}, Dir()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedPtr<BumpConverterMap> map = makeShared<BumpConverterMap>();
        map->data().set(map->data().map, c.map);
        // Colour and mono are expected unscaled, so the multiplier may act on the bump alone.
        map->data().set(map->data().multiplier, 2.f);
        map->ensurePrepared();
        EXPECT_EQ(map->evalColorImpl(context, nullptr), c.color);
        EXPECT_NEAR(map->evalMonoImpl(context, nullptr).value, c.mono.value, 1e-6f);
        EXPECT_EQ(map->evalMonoImpl(context, nullptr).alpha, c.mono.alpha);
        EXPECT_EQ(map->evalBumpImpl(context, nullptr), c.bump);
    }
    // The input map was prepared once, by the converter that used it.
    EXPECT_EQ(input->preparations, 1);
}

/// A map whose mono value is a rule of the point's coordinates in map channel 1.
class UvRuleMap final : public IMap {
public:
    explicit UvRuleMap(std::function<f32(const Pos&)> rule)
        : mRule(std::move(rule)) {}
    // Answers the rule's value as a grey, so the slope comes out the same whether a caller reads
    // colour or mono.
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        const f32 v = mRule(context.uvw(1));
        return {Rgb(v, v, v), 1.f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override {
        return {mRule(context.uvw(1)), 1.f};
    }
    // Flat on purpose: a slope in the converter's answer can then come just from differences
    // between this map's values.
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}

private:
    std::function<f32(const Pos&)> mRule;
};

TEST(BumpConverterMapTest, TheBumpIsTheSlopeOfTheInputAroundThePoint) {
    // The slope is 2 along u and 3 along v at every point, so the expected bump does not depend on
    // where or how far apart the samples lie.
    const SharedPtr<IMap> ramp = makeShared<UvRuleMap>([](const Pos& uvw) { return 2.f * uvw.x + 3.f * uvw.y; });
    // Black left of u = 0.5, white right of it.
    const SharedPtr<IMap> step = makeShared<UvRuleMap>([](const Pos& uvw) { return uvw.x < 0.5f ? 0.f : 1.f; });
    struct Case {
        const char* name;
        SharedPtr<IMap> input;
        i32 channel;
        f32 multiplier;
        f32 blurring;
        f32 u;
        Dir bump;
    };
    // With blurring 1 the step is read at u = 0.495 and 0.515, giving (1 - 0) / 0.02 = 50. With
    // blurring 0.1 the samples are at 0.504 and 0.506, both white, and the bump vanishes. In the
    // channel 2 row the shift is made in coordinates the input does not read, so its values do not
    // differ.
    const Case cases[] = {
        {"a ramp along the tangents", ramp, 1, 1.f, 1.f, 0.2f, Dir(2.f, 3.f, 0.f)},
        {"times the multiplier", ramp, 1, -2.f, 1.f, 0.2f, Dir(-4.f, -6.f, 0.f)},
        {"the blurring does not change a ramp", ramp, 1, 1.f, 5.f, 0.2f, Dir(2.f, 3.f, 0.f)},
        {"another channel than the input reads is flat", ramp, 2, 1.f, 1.f, 0.2f, Dir()},
        // Differences 0.01 x blurring apart: an edge 0.005 away is inside them, the rise spread over 0.02.
        {"an edge within the blurring", step, 1, 1.f, 1.f, 0.505f, Dir(50.f, 0.f, 0.f)},
        {"an edge beyond the blurring", step, 1, 1.f, 0.1f, 0.505f, Dir()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vantor::SettableShadeContext context;
        // Both channels hold the same coordinates, so the rows for channels 1 and 2 differ just by
        // which channel the converter shifts.
        context.channels[1].uvw = Pos(c.u, 0.4f, 0.f);
        context.channels[2].uvw = Pos(c.u, 0.4f, 0.f);
        const SharedPtr<BumpConverterMap> map = makeShared<BumpConverterMap>();
        map->data().set(map->data().map, Optional<ColorOrMap>(ColorOrMap(Rgb(), c.input)));
        map->data().set(map->data().mapChannel, c.channel);
        map->data().set(map->data().multiplier, c.multiplier);
        map->data().set(map->data().blurring, c.blurring);
        map->ensurePrepared();
        const Dir bump = map->evalBumpImpl(context, nullptr);
        for (i32 axis = 0; axis < 3; ++axis) {
            // The tolerance is wide because rounding errors of the samples are divided by the
            // small distance between them.
            EXPECT_NEAR(bump[axis], c.bump[axis], 1e-2f) << "axis " << axis;
        }
    }
}

TEST(AoMapTest, WithoutRaysAnswersTheUnoccludedInput) {
    // A point that traces no rays sees nothing in the way.
    const SharedPtr<AoMap> map = makeShared<AoMap>();
    AoMap::AoMapData& data = map->data();
    // White by default: any occlusion counted by mistake would brighten the answers expected
    // below.
    EXPECT_EQ(data.get(data.colorOccluded).color, Rgb(1.f, 1.f, 1.f));
    data.set(data.maxSamplesCount, 2);
    // Setting 2 reads back as 4, so a value read from the data can differ from the one written.
    EXPECT_EQ(data.get(data.maxSamplesCount), 4);
    data.set(data.distanceMultiplier, 0.f);
    // A distance of 0 is raised to a small positive one, which keeps the query targets from
    // falling onto the shading point.
    EXPECT_EQ(data.get(data.distanceMultiplier), 0.0001f);
    data.set(data.colorUnoccluded, ColorOrMap(Rgb(0.2f, 0.4f, 0.6f)));
    map->ensurePrepared();
    const Vantor::SettableShadeContext context;
    EXPECT_EQ(map->evalColorImpl(context, nullptr), (RgbAlpha{Rgb(0.2f, 0.4f, 0.6f, 1.f), 1.f}));
    EXPECT_NEAR(map->evalMonoImpl(context, nullptr).value, 0.4f, 1e-6f);

    const SharedPtr<AoMap> mapped = makeShared<AoMap>();
    mapped->data().set(mapped->data().colorUnoccluded, ColorOrMap(Rgb(), makeShared<FixedMap>()));
    mapped->ensurePrepared();
    // The input map wins over the black colour beside it, and its alpha of 0.5 comes through
    // unchanged.
    EXPECT_EQ(mapped->evalColorImpl(context, nullptr), (RgbAlpha{Rgb(0.1f, 0.2f, 0.3f), 0.5f}));
}

/// A point at the origin facing +Z whose shadow queries are blocked where `blocks` says of the target.
class OccludedPoint final : public Vantor::SettableShadeContext {
public:
    explicit OccludedPoint(std::function<bool(const Pos&)> blocks)
        : mBlocks(std::move(blocks)) {
        // Both normals agree, so the hemisphere is the same whichever of them the map reads.
        shadingNormal = geometricNormal = Dir(0.f, 0.f, 1.f);
    }
    // Answers black for a blocked target and white for a free one, so each query counts fully or
    // not at all. The counter is mutable because the query is const.
    Rgb shadowTransmission(const Pos& target) const override {
        ++queries;
        return mBlocks(target) ? Rgb(0.f, 0.f, 0.f, 1.f) : Rgb(1.f, 1.f, 1.f, 1.f);
    }
    mutable i32 queries = 0;

private:
    std::function<bool(const Pos&)> mBlocks;
};

TEST(AoMapTest, BlendsTowardTheOccludedColourByTheShareOfBlockedQueries) {
    // Unoccluded black, occluded white: the answer is the occluded fraction f of the hemisphere round the normal,
    // whose points lie the distance away.
    struct Case {
        const char* what;
        AoMap::NormalMode mode;
        f32 distance;
        std::function<bool(const Pos&)> blocks;
        f32 low;
        f32 high;
    };
    const auto nothing = [](const Pos&) { return false; };
    const auto everything = [](const Pos&) { return true; };
    // A wall over the half x > 0 of the space above the point: half the hemisphere, cosine-weighted.
    const auto wall = [](const Pos& p) { return p.x > 0.f && p.z > 0.f; };
    // The same wall from x > 5 on, which points 1 away never reach.
    const auto farWall = [](const Pos& p) { return p.x > 5.f && p.z > 0.f; };
    const auto below = [](const Pos& p) { return p.z < 0.f; };
    // The exact limits hold where every query has the same outcome, or where BOTH sends half of
    // the 64 queries to each side: 32 / 64 = 0.5. The wall rows get a band, as the share depends
    // on where the samples fall. At distance 100 the far wall blocks points with x above 0.05 of
    // the reach, a little less than half of them.
    const Case cases[] = {
        {"open", AoMap::NormalMode::OUTSIDE, 10.f, nothing, 0.f, 0.f},
        {"closed", AoMap::NormalMode::OUTSIDE, 10.f, everything, 1.f, 1.f},
        {"half", AoMap::NormalMode::OUTSIDE, 10.f, wall, 0.4f, 0.6f},
        {"far wall, short reach", AoMap::NormalMode::OUTSIDE, 1.f, farWall, 0.f, 0.f},
        {"far wall, long reach", AoMap::NormalMode::OUTSIDE, 100.f, farWall, 0.3f, 0.6f},
        {"inside sees below", AoMap::NormalMode::INSIDE, 10.f, below, 1.f, 1.f},
        {"inside misses above", AoMap::NormalMode::INSIDE, 10.f, wall, 0.f, 0.f},
        {"both, half below", AoMap::NormalMode::BOTH, 10.f, below, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const SharedPtr<AoMap> map = makeShared<AoMap>();
        AoMap::AoMapData& data = map->data();
        data.set(data.colorOccluded, ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)));
        data.set(data.colorUnoccluded, ColorOrMap(Rgb(0.f, 0.f, 0.f, 1.f)));
        data.set(data.normalMode, c.mode);
        data.set(data.distanceMultiplier, c.distance);
        // 64 is kept as set, and the test expects one shadow query per sample.
        data.set(data.maxSamplesCount, 64);
        map->ensurePrepared();
        const OccludedPoint point(c.blocks);
        const f32 answer = map->evalColorImpl(point, nullptr).color.g;
        EXPECT_GE(answer, c.low - 1e-5f) << c.what;
        EXPECT_LE(answer, c.high + 1e-5f) << c.what;
        // Must stay before the mono evaluation below, which may send queries of its own to the
        // same point.
        EXPECT_EQ(point.queries, 64) << c.what;
        // One query with another outcome would move the answer by 1 / 64, about 0.016, so this
        // tolerance demands the same share of blocked queries for mono as for colour.
        EXPECT_NEAR(map->evalMonoImpl(point, nullptr).value, answer, 1e-5f) << c.what;
    }
}

TEST(SkyMapTest, SkyBrightensTowardsTheSunAndTheGroundStaysBelow) {
    const SharedPtr<SkyMap> sky = makeShared<SkyMap>();
    SkyMap::SkyMapData& data = sky->data();
    // The sun stands 45 degrees up on the +X side. The vector has length 1.41, so the map has to
    // cope with a direction that is not normalised.
    data.set(data.sunDirTo, Dir(1.f, 0.f, 1.f));
    // With no blur the sky ends sharply at the horizon, so directions with z = 0.001 below still
    // count as pure sky.
    data.set(data.horizonBlur, 0.f);
    const Rgb zenith = sky->eval(Dir(0, 0, 1));
    const Rgb horizonAway = sky->eval(Dir(-1, 0, 0.001f));
    const Rgb horizonSunSide = sky->eval(Dir(1, 0, 0.001f));
    const Rgb towardsSun = sky->eval(Dir(1, 0, 1));
    EXPECT_GT(zenith.b, horizonAway.b);
    EXPECT_GT(horizonSunSide.mono(), horizonAway.mono());
    // Compares two directions of equal height, so the difference comes from the sun's side and not
    // from the elevation.
    EXPECT_GT(towardsSun.mono(), sky->eval(Dir(-1, 0, 1)).mono());
    EXPECT_EQ(sky->eval(Dir(0, 0, -1)), Rgb(0.25f, 0.25f, 0.25f));
    data.set(data.skyAffectGround, false);
    // Without the sky's effect the ground is black; eval sees the changed data without a new
    // preparation.
    EXPECT_EQ(sky->eval(Dir(0, 0, -1)), Rgb());
    // The multiplier scales the whole sky; the answer depends on the direction only, not on its length.
    const Rgb before = sky->eval(Dir(0.3f, 0.2f, 0.5f));
    data.set(data.multiplier, 2.f);
    // The direction is the earlier one doubled and so is the multiplier, so a factor of exactly 2
    // in the result means the length had no influence.
    const Rgb after = sky->eval(Dir(0.6f, 0.4f, 1.f));
    EXPECT_NEAR(after.r, 2.f * before.r, 1e-5f);
    EXPECT_NEAR(after.b, 2.f * before.b, 1e-5f);
}

TEST(SkyMapTest, HorizonBlurBlendsSkyAndGround) {
    const SharedPtr<SkyMap> sky = makeShared<SkyMap>();
    // The sun is put straight below and its glow turned off, so that it adds nothing at the
    // horizon and the plain horizon colour can be expected.
    sky->data().set(sky->data().sunDirTo, Dir(0.f, 0.f, -1.f));
    sky->data().set(sky->data().nimbfakeSunSideGlow, 0.f);
    sky->data().set(sky->data().horizonBlur, 0.5f);
    const Rgb horizon = sky->eval(Dir(1, 0, 0));
    const Rgb skyColor = sky->data().get(sky->data().nimbfakeHorizon);
    // A level direction lies in the middle of the blur, where ground and sky weigh the same: a
    // horizon green of 0.75 would give 0.5 * (0.25 + 0.75) = 0.5.
    EXPECT_NEAR(horizon.g, 0.5f * (0.25f + skyColor.g), 1e-4f);
}

TEST(SkyMapTest, SunFluxAndLuminanceFollowTheMultiplier) {
    const SharedPtr<SkyMap> sky = makeShared<SkyMap>();
    sky->data().set(sky->data().sunTotalFlux, Rgb(1.f, 2.f, 3.f));
    sky->data().set(sky->data().multiplier, 0.5f);
    EXPECT_EQ(sky->getTotalSunFlux(), Rgb(0.5f, 1.f, 1.5f));
    // The scaled flux (0.5, 1, 1.5) has a mean of 1, which spread over the sun's solid angle gives
    // 1 / SUN_SOLID_ANGLE.
    EXPECT_NEAR(sky->getAverageSunLuminance(), 1.f / SkyMap::SUN_SOLID_ANGLE, 1.f);
    Vantor::SettableShadeContext context;
    context.rayValue.direction = Dir(0, 0, 1);
    sky->ensurePrepared();
    // Evaluated as a map, the sky is looked up by the direction of the ray, not by the position of
    // the point.
    EXPECT_EQ(sky->evalColorImpl(context, nullptr).color.r, sky->eval(Dir(0, 0, 1)).r);
}

TEST(SkyMapTest, TheSunsDiscDimsAndReddensTowardsTheHorizonAndVanishesBelowIt) {
    const auto luminance = [](const Dir& toSun, const Rgb& multiplier) {
        Vantor::Sun sun;
        sun.set(sun.dirToSun, toSun);
        sun.set(sun.colorMultiplier, multiplier);
        return SkyMap::getAverageSunLuminance(sun, 100);
    };
    const Rgb zenith = luminance(Dir(0.f, 0.f, 1.f), Rgb(1.f, 1.f, 1.f));
    // A rise of 0.1 over 1 puts the sun about 5.7 degrees above the horizon.
    const Rgb low = luminance(Dir(1.f, 0.f, 0.1f), Rgb(1.f, 1.f, 1.f));
    EXPECT_LT(low.mono(), zenith.mono());
    // The ratio of red to blue cancels the overall dimming, so this checks the change of hue by
    // itself.
    EXPECT_GT(low.r / low.b, zenith.r / zenith.b);
    EXPECT_EQ(luminance(Dir(1.f, 0.f, -0.2f), Rgb(1.f, 1.f, 1.f)).mono(), 0.f);
    EXPECT_FLOAT_EQ(luminance(Dir(0.f, 0.f, 1.f), Rgb(2.f, 2.f, 2.f)).g, 2.f * zenith.g);
}

/// The colour a debug map of `mode` on channel 2 shows at `context`.
RgbAlpha debugColor(const IShadeContext& context, const DebugMap::Mode mode) {
    // A new map is built on each call, so equal colours for equal ids cannot come from state kept
    // in a map.
    const SharedPtr<DebugMap> map = makeShared<DebugMap>();
    map->data().set(map->data().mode, mode);
    map->data().set(map->data().uvwChannel, 2);
    map->ensurePrepared();
    return map->evalColorImpl(context, nullptr);
}

TEST(DebugMapTest, EveryModeShowsItsPropertyOfTheHostsPoints) {
    using M = DebugMap::Mode;
    Vantor::AttributeSet attributes;
    // The fourth value is alpha; the wire colour row compares the first three, 0.5, 0.25 and 1.
    const StaticArray<f32, 4> wire = {0.5f, 0.25f, 1.f, 1.f};
    attributes.set(Vantor::hashCoreAttributeKey(Vantor::CoreAttributeKeys::WIRE_COLOR),
                   Vantor::AttributeValue::of(Vantor::AttributeType::COLOR, wire));
    // The address of this variable marks a point as having a primitive record. It must outlive the
    // contexts that point to it, as must the attributes above.
    const int record = 0;
    Vantor::SettableShadeContext base;
    // The modes show their property for points of this kind; the first row sets the code to 0 and
    // gets black.
    base.kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
    base.channels[2].uvw = Pos(0.1f, 0.2f, 0.3f);
    // The length is 5 by the 3-4-5 triangle, which is the grey that ABS_D_UVW shows, while D_UVW
    // shows the components themselves.
    base.channels[2].derivative = Dir(0.f, 3.f, 4.f);
    // The first tangent has length 2, yet the tangent row expects red 1: the mode shows the
    // direction without its length.
    base.channels[2].tangents = {Dir(2.f, 0.f, 0.f), Dir(0.f, 1.f, 0.f), Dir(0.f, 0.f, 1.f)};
    base.positionValue = Pos(1.f, 2.f, 3.f);
    // The ray starts 5 above the point, 8 - 3 along z, which is the depth expected of Z_DEPTH.
    base.rayValue.origin = Pos(1.f, 2.f, 8.f);
    // The two normals differ so that mixing up their modes would fail. Normals are shown as 0.5 *
    // n + 0.5, so (0, 0, 1) becomes (0.5, 0.5, 1).
    base.shadingNormal = Dir(0.f, 0.f, 1.f);
    base.geometricNormal = Dir(0.f, 1.f, 0.f);
    base.gradientPair = {Dir(0.25f, 0.f, 0.f), Dir(0.5f, 0.f, 0.f)};
    // Turns channels of 0 to 255 into fractions by multiplying with 1 / 255 in rounded form: 227
    // becomes about 0.89.
    const auto bytes = [](const int r, const int g, const int b) {
        return Rgb(f32(r) * 0.003921569f, f32(g) * 0.003921569f, f32(b) * 0.003921569f);
    };
    struct Case {
        const char* name;
        M mode;
        std::function<void(Vantor::SettableShadeContext&)> set;
        Rgb expected;
    };
    // Each row changes just the part of the base point that its mode reads. Some expected values
    // lie outside 0 to 1, such as 200 and -20, so the map must not clamp what it shows.
    const Case cases[] = {
        {"another kind of point", M::WORLD_POSITION, [](auto& c) { c.kindCodeValue = 0; }, Rgb()},
        {"no primitive record", M::PRIMITIVE_TYPE, [](auto&) {}, Rgb(1.f, 0.f, 0.f)},
        {"a primitive record", M::PRIMITIVE_TYPE, [&](auto& c) { c.record = &record; }, Rgb(0.f, 1.f, 0.f)},
        {"mesh component 0", M::MESH_COMPONENT, [](auto& c) { c.component = 0; }, bytes(227, 166, 248)},
        {"no mesh component", M::MESH_COMPONENT, [](auto& c) { c.component = -1; }, Rgb(1.f, 0.f, 0.f)},
        {"primitive 1", M::PRIMITIVE_ID, [](auto& c) { c.primitive = 1; }, bytes(146, 207, 241)},
        {"source node 42", M::SOURCE_NODE, [](auto& c) { c.instance = 42; }, bytes(116, 195, 73)},
        {"dUvw", M::D_UVW, [](auto&) {}, Rgb(0.f, 3.f, 4.f)},
        {"abs dUvw", M::ABS_D_UVW, [](auto&) {}, Rgb(5.f, 5.f, 5.f)},
        {"pixel to world 200", M::PIXEL_TO_WORLD, [](auto& c) { c.pixelToWorld = 200.f; }, Rgb(200.f, 2.f, 1.f)},
        {"pixel to world 0", M::PIXEL_TO_WORLD, [](auto& c) { c.pixelToWorld = 0.f; }, Rgb(0.f, 0.f, -20.f)},
        {"world position", M::WORLD_POSITION, [](auto&) {}, Rgb(1.f, 2.f, 3.f)},
        {"shading normal", M::SHADING_NORMAL, [](auto&) {}, Rgb(0.5f, 0.5f, 1.f)},
        {"geometry normal", M::GEOMETRY_NORMAL, [](auto&) {}, Rgb(0.5f, 1.f, 0.5f)},
        {"dot product facing the camera", M::DOT_PRODUCT_SHADING, [](auto&) {}, Rgb(1.f, 1.f, 1.f)},
        {"z-depth", M::Z_DEPTH, [](auto&) {}, Rgb(5.f, 5.f, 5.f)},
        {"front side", M::BACKSIDE_HIT, [](auto&) {}, Rgb()},
        {"back side", M::BACKSIDE_HIT, [](auto& c) { c.backFaceValue = true; }, Rgb(1.f, 1.f, 1.f)},
        {"tangent", M::TANGENT, [](auto&) {}, Rgb(1.f, 0.f, 0.f)},
        {"object-space normal", M::OBJECT_SPACE_NORMAL, [](auto&) {}, Rgb(0.5f, 0.5f, 1.f)},
        {"object gradient", M::OBJECT_GRADIENT, [](auto&) {}, Rgb(0.75f, 0.5f, 0.f)},
        {"no wire colour", M::WIRE_COLOR, [](auto&) {}, Rgb()},
        {"wire colour", M::WIRE_COLOR, [&](auto& c) { c.attributes = &attributes; }, Rgb(0.5f, 0.25f, 1.f)},
        {"uvw", M::UVW, [](auto&) {}, Rgb(0.1f, 0.2f, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per row keeps one row's change from reaching the next.
        Vantor::SettableShadeContext context = base;
        c.set(context);
        const RgbAlpha color = debugColor(context, c.mode);
        EXPECT_NEAR(color.color.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(color.color.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(color.color.b, c.expected.b, 1e-4f);
        // Alpha is 1 even where the colour is black because the property is absent or the point is
        // of another kind.
        EXPECT_EQ(color.alpha, 1.f);
    }
    // The same id always gives the same colour, another id another one.
    Vantor::SettableShadeContext context = base;
    context.instance = 7;
    const Rgb seven = debugColor(context, M::SOURCE_NODE).color;
    EXPECT_EQ(debugColor(context, M::SOURCE_NODE).color, seven);
    context.instance = 8;
    EXPECT_NE(debugColor(context, M::SOURCE_NODE).color, seven);
    // The material id hashes the name.
    context.material = u"Steel";
    const Rgb steel = debugColor(context, M::MATERIAL_ID).color;
    context.material = u"Wood";
    EXPECT_NE(debugColor(context, M::MATERIAL_ID).color, steel);

    const auto& names = debugMapModeNames();
    // Stops the test on another size, because the entries 17 and 18 are read next; adding a mode
    // means updating these numbers.
    ASSERT_EQ(names.size(), 19);
    EXPECT_EQ(names[17].first, u"wireColor");
    EXPECT_EQ(names[18].second, DebugMap::Mode::UVW);
}

TEST(TextMapTest, FillsAnImageOfTheRequestedSizeWithTheBackground) {
    const SharedPtr<TextMap> map = makeShared<TextMap>();
    TextMap::TextMapData& data = map->data();
    EXPECT_EQ(data.get(data.text), u"TextMap");
    EXPECT_EQ(data.get(data.fontSize), 12);
    data.set(data.text, String(u"Preview disabled in interactive"));
    data.set(data.backgroundColor, Rgb(0.1f, 0.2f, 0.3f, 1.f));
    const BitmapImpl<Rgb> image = map->fill(5, 3);
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 3);
    // The text has been set but none of it is expected in an image of 5 x 3 pixels, so each pixel
    // holds the background.
    for (const Rgb& pixel : image.pixels()) {
        ASSERT_EQ(pixel, Rgb(0.1f, 0.2f, 0.3f));
    }
    // A width or height of zero or less gives an empty image instead of a failure.
    EXPECT_TRUE(map->fill(0, 3).isEmpty());
    EXPECT_TRUE(map->fill(4, -1).isEmpty());
    map->ensurePrepared();
    const Vantor::SettableShadeContext context;
    EXPECT_EQ(map->evalColorImpl(context, nullptr), (RgbAlpha{Rgb(0.1f, 0.2f, 0.3f, 1.f), 1.f}));
}

TEST(TextMapTest, DrawsItsTextFromTheTopLeftCornerInTheTextColour) {
    // "I" in capitals 20 pixels high: a vertical stroke from the baseline (30 pixels below the top) up to the
    // capital height (10 below the top), starting 10 pixels in; nothing of it above, below or far to the right.
    const SharedPtr<TextMap> map = makeShared<TextMap>();
    TextMap::TextMapData& data = map->data();
    data.set(data.text, String(u"I"));
    data.set(data.fontSize, 20);
    data.set(data.textColor, Rgb(1.f, 0.f, 0.f, 1.f));
    data.set(data.backgroundColor, Rgb(0.f, 0.f, 1.f, 1.f));
    const BitmapImpl<Rgb> image = map->fill(40, 40);
    i32 stroke = 0;
    for (i32 y = 0; y < 40; ++y) {
        for (i32 x = 0; x < 40; ++x) {
            // Each pixel must be pure red or pure blue, so the letter is drawn without softened
            // edges; a blended pixel would fail in the else branch.
            if (image(x, y) == Rgb(1.f, 0.f, 0.f)) {
                ++stroke;
                // The box leaves a little room around the expected stroke for differences in how
                // the font is rasterised.
                EXPECT_TRUE(y >= 9 && y <= 30 && x >= 8 && x < 25) << x << ", " << y;
            } else {
                EXPECT_EQ(image(x, y), Rgb(0.f, 0.f, 1.f)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(stroke, 20) << "a stroke of 20 pixels at least one wide";
    // The map answers the same at the shading point's image position.
    i32 x = 0;
    // Row 20 lies halfway up the stroke. The bound is tested first, so the image is not read at x
    // = 40 if the row has no red.
    while (x < 40 && !(image(x, 20) == Rgb(1.f, 0.f, 0.f))) {
        ++x;
    }
    Vantor::SettableShadeContext context;
    // Adding 0.5 aims at the middle of the pixel, so that rounding cannot pick its neighbour.
    context.imagePositionValue = Vector2(f32(x) + 0.5f, 20.5f);
    EXPECT_EQ(map->evalColorImpl(context, nullptr).color, Rgb(1.f, 0.f, 0.f, 1.f));
    // 35.5 is right of the box that holds the stroke, so the background must answer here.
    context.imagePositionValue = Vector2(35.5f, 20.5f);
    EXPECT_EQ(map->evalColorImpl(context, nullptr).color, Rgb(0.f, 0.f, 1.f, 1.f));
}

} // namespace
} // namespace Tulmar
