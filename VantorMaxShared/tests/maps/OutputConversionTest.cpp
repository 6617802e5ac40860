/*
 * Checks how a native map's output settings and coordinate generators become render-core objects.
 * Output settings turn into a ColorMathMap around the map, with a ColorCorrectMap between the two
 * when a curve is not the identity; stripOutputWrappers undoes this nesting from the outside in.
 * Coordinate generators turn into a UvMapper that carries a transform. buildUvTransform is first
 * tested alone with single points, and then supplies the expected transforms for the UV generator
 * tests. Settings the conversion can't express are expected to stop it, which expectStop checks.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/ColorMathMap.h"
#include "VantorMaxShared/maps/IMapHolders.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "maxsdk/ShadeContextPoint.h"
#include "tintlib/ColorCorrectMap.h"

#include <cmath>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A render-core map of one colour that does not say it is constant.
class FixedMap : public IMap {
public:
    explicit FixedMap(const RgbAlpha& value)
        : value(value) {}
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return value; }
    // Mono is the plain average of the three channels; the expected mono values further down are
    // derived from that.
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override {
        return {(value.color.r + value.color.g + value.color.b) / 3.f, value.alpha};
    }
    // The components differ in size and sign, so a wrong scale or a missing negation shows on its
    // own axis.
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return Dir(1.f, -2.f, 0.5f); }
    void prepareForRendering() const override {}
    RgbAlpha value;
};

// One row of settings with the expected result. withMap puts the input behind a FixedMap instead
// of a plain colour, and inputAlpha has an effect just in that case.
struct MathCase {
    const char* name;
    Rgb input;
    bool withMap;
    f32 inputAlpha;
    bool invert;
    bool clamp;
    bool alphaFromRgb;
    RgbAlpha expected;
};

class ColorMathMapTest : public MapsFixture {
protected:
    // A default point is enough, because FixedMap ignores its context. Preparing the map is left
    // to the caller.
    RgbAlpha eval(const IMap& map) {
        MaxStandIn::PointShadeContext sc;
        const MaxToVantorShadeContext point(sc);
        return map.evalColorImpl(point, nullptr);
    }
};

TEST_F(ColorMathMapTest, OutputAdjustmentsApplyInOrder) {
    // Alpha is limited even when clamp is off: 1.5 becomes 1 while the colour stays at 2. In the
    // last row the alpha is the average of the channels, (0.3 + 0.6 + 0.9) / 3 = 0.6, and the
    // input alpha of 0.2 is dropped.
    const MathCase cases[] = {
        {"invert", Rgb(0.25f, 0.25f, 0.25f), false, 1.f, true, false, false, {Rgb(0.75f, 0.75f, 0.75f, 1.f), 1.f}},
        {"no clamp keeps colour, clamps alpha",
         Rgb(2.f, 2.f, 2.f),
         true,
         1.5f,
         false,
         false,
         false,
         {Rgb(2.f, 2.f, 2.f, 1.f), 1.f}},
        {"clamp", Rgb(2.f, -1.f, 0.5f), true, 1.f, false, true, false, {Rgb(1.f, 0.f, 0.5f, 1.f), 1.f}},
        {"alpha from rgb", Rgb(0.3f, 0.6f, 0.9f), true, 0.2f, false, false, true, {Rgb(0.3f, 0.6f, 0.9f, 1.f), 0.6f}},
    };
    for (const MathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedPtr<ColorMathMap> map = makeShared<ColorMathMap>();
        auto& data = map->data();
        const Rgb input(c.input.r, c.input.g, c.input.b, 1.f);
        data.set(data.input, c.withMap ? ColorOrMap(Rgb(), makeShared<FixedMap>(RgbAlpha{input, c.inputAlpha}))
                                       : ColorOrMap(input));
        data.set(data.invert, c.invert);
        data.set(data.clamp, c.clamp);
        data.set(data.alphaFromRgb, c.alphaFromRgb);
        // A constant may be reported just for a plain colour. FixedMap doesn't declare itself
        // constant, so with a map as input the result has to be empty.
        const Optional<PreparedColorOrMap> constant = map->getConstantValue();
        EXPECT_EQ(constant.has_value(), !c.withMap);
        const RgbAlpha result = eval(*map);
        EXPECT_FLOAT_EQ(result.color.r, c.expected.color.r);
        EXPECT_FLOAT_EQ(result.color.g, c.expected.color.g);
        EXPECT_FLOAT_EQ(result.color.b, c.expected.color.b);
        EXPECT_NEAR(result.alpha, c.expected.alpha, 1e-6f);
        // Just the invert row gets here. Its constant must already include the adjustments: 1 -
        // 0.25 = 0.75 for the colour and for mono.
        if (constant) {
            EXPECT_FLOAT_EQ(constant->color.color.r, c.expected.color.r);
            EXPECT_FLOAT_EQ(constant->mono, (c.expected.color.r + c.expected.color.g + c.expected.color.b) / 3.f);
        }
    }
}

TEST_F(ColorMathMapTest, MultipliersAndTheConstantScaleColourMonoAndBump) {
    const SharedPtr<ColorMathMap> map = makeShared<ColorMathMap>();
    auto& data = map->data();
    data.set(data.input, ColorOrMap(Rgb(), makeShared<FixedMap>(RgbAlpha{Rgb(0.5f, 0.25f, 1.f, 1.f), 0.5f})));
    data.set(data.multiplierRgb, Rgb(2.f, 2.f, 0.5f));
    data.set(data.multiplierAlpha, 0.5f);
    data.set(data.additiveConstant, Rgb(0.1f, 0.f, 0.f));
    data.set(data.multiplierBump, Dir(2.f, 1.f, 1.f));
    data.set(data.invert, true);
    map->ensurePrepared();
    MaxStandIn::PointShadeContext sc;
    const MaxToVantorShadeContext point(sc);
    const RgbAlpha c = map->evalColorImpl(point, nullptr);
    // Inversion comes last: 0.5 × 2 + 0.1 = 1.1, and 1 - 1.1 = -0.1, which is not clamped.
    // Inverting the input first would give 1.1 instead. Green is 1 - 0.25 × 2 = 0.5 and blue is 1
    // - 1 × 0.5 = 0.5.
    EXPECT_FLOAT_EQ(c.color.r, 1.f - 1.1f);
    EXPECT_FLOAT_EQ(c.color.g, 0.5f);
    EXPECT_FLOAT_EQ(c.color.b, 0.5f);
    // Alpha is scaled, 0.5 × 0.5, but not inverted.
    EXPECT_FLOAT_EQ(c.alpha, 0.25f);
    // The bump (1, -2, 0.5) is scaled to (2, -2, 0.5) and then negated. The additive constant
    // plays no part in it.
    EXPECT_EQ(map->evalBumpImpl(point, nullptr), Dir(-2.f, 2.f, -0.5f)) << "scaled, negated by invert";
    const MonoAlpha m = map->evalMonoImpl(point, nullptr);
    // Mono works on averages: the input's 0.5833 times the multipliers' (2 + 2 + 0.5) / 3 = 1.5,
    // plus a third of 0.1, then inverted to about 0.092. This is not the average of the colour
    // result above, which would be 0.3.
    EXPECT_NEAR(m.value, 1.f - (0.5833333f * 1.5f + 0.1f / 3.f), 1e-5f);
    EXPECT_FLOAT_EQ(m.alpha, 0.25f);
}

TEST_F(ColorMathMapTest, StrippingRemovesTheMathThenTheCorrectionWrapper) {
    const SharedPtr<IMap> inner = makeShared<FixedMap>(RgbAlpha{});
    const SharedPtr<ColorCorrectMap> correct = makeShared<ColorCorrectMap>();
    correct->data().set(correct->data().inputMap, ColorOrMap(Rgb(), inner));
    const SharedPtr<ColorMathMap> math = makeShared<ColorMathMap>();
    math->data().set(math->data().input, ColorOrMap(Rgb(), correct));
    // The nesting is math, correction, inner. Starting at any of the three levels gives the same
    // inner map, so a caller needn't know which wrappers are present, and null comes back as null.
    EXPECT_EQ(stripOutputWrappers(math), inner);
    EXPECT_EQ(stripOutputWrappers(correct), inner);
    EXPECT_EQ(stripOutputWrappers(inner), inner);
    EXPECT_EQ(stripOutputWrappers(nullptr), nullptr);
}

TEST_F(ColorMathMapTest, ATextureOutputWrapsTheMapAndOnlyRealCurvesAddACorrection) {
    StdTexoutGen* output = GetNewDefaultTextureOutput();
    const Held held(output);
    const SharedPtr<IMap> inner = makeShared<FixedMap>(RgbAlpha{Rgb(0.5f, 0.5f, 0.5f, 1.f), 1.f});
    // The curves are switched on from the start, so the first half shows that enabled curves are
    // still left out while they are the identity.
    output->SetFlag(TEXOUT_COLOR_MAP, TRUE);
    output->SetRGBAmt(2.f, 0);
    output->SetInvert(TRUE);
    const SharedPtr<IMap> plain = convertTextureOutput(inner, *output, 0);
    auto* math = dynamic_cast<ColorMathMap*>(plain.get());
    ASSERT_NE(math, nullptr) << "always wrapped";
    EXPECT_EQ(math->data().get(math->data().input).map, inner) << "identity curves add no correction";
    EXPECT_TRUE(math->data().get(math->data().invert));
    EXPECT_FLOAT_EQ(eval(*plain).color.r, 1.f - 2.f * 0.5f);

    ICurve* curve = output->GetCurveCtl()->GetControlCurve(0);
    // The curve's second point now gives 0.5 at x = 1, which makes it differ from the identity.
    curve->SetPoint(0, 1, CurvePoint{Point2(1.f, 0.5f), Point2(), Point2()});
    const SharedPtr<IMap> curved = convertTextureOutput(inner, *output, 0);
    // The correction is the input of the math map, so the curves act before the multiplier and the
    // inversion.
    auto* correct = dynamic_cast<ColorCorrectMap*>(
        static_cast<ColorMathMap&>(*curved).data().get(static_cast<ColorMathMap&>(*curved).data().input).map.get());
    ASSERT_NE(correct, nullptr);
    EXPECT_TRUE(correct->data().get(correct->data().curvesEnable));
    EXPECT_EQ(stripOutputWrappers(curved), inner);

    // Two is a curve count the conversion doesn't accept; it is expected to stop instead of using
    // one of them.
    output->GetCurveCtl()->SetNumCurves(2);
    expectStop([&] { convertTextureOutput(inner, *output, 0); }, u"IMapHolders", 368);
}

TEST(BuildUvTransformTest, PlacesOffsetsTilingAnglesMirrorAndRealWorldScale) {
    using W = UvMapper::WrapMode;
    // The arguments of buildUvTransform are tiling, offset, angles, the wrap modes of U and V, the
    // real-world switch and the axis choice.
    const auto at = [](const AffineTm& tm, const f32 u, const f32 v) { return tm.transform(Pos(u, v, 0.f)); };
    const AffineTm identity = buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(), Dir(), W::REPEAT, W::REPEAT, false, 0);
    EXPECT_EQ(at(identity, 0.3f, 0.7f), Pos(0.3f, 0.7f, 0.f));
    const AffineTm offset =
        buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(0.25f, 0.5f, 0.f), Dir(), W::REPEAT, W::REPEAT, false, 0);
    // The offset moves the texture, so it is subtracted from the coordinate: 0.5 - 0.25 and 0.5 -
    // 0.5.
    EXPECT_EQ(at(offset, 0.5f, 0.5f), Pos(0.25f, 0.f, 0.f));
    const AffineTm tiled = buildUvTransform(Dir(2.f, 4.f, 1.f), Dir(), Dir(), W::REPEAT, W::REPEAT, false, 0);
    EXPECT_EQ(at(tiled, 0.5f, 0.5f), Pos(0.5f, 0.5f, 0.f)) << "scaled about the pivot";
    // The pivot is 0.5: (1 - 0.5) × 2 + 0.5 = 1.5 and (0.75 - 0.5) × 4 + 0.5 = 1.5.
    EXPECT_EQ(at(tiled, 1.f, 0.75f), Pos(1.5f, 1.5f, 0.f));
    const AffineTm realWorld = buildUvTransform(Dir(2.f, 4.f, 1.f), Dir(), Dir(), W::REPEAT, W::REPEAT, true, 0);
    EXPECT_EQ(at(realWorld, 1.f, 0.75f), Pos(2.f, 3.f, 0.f)) << "scaled about the origin";
    const AffineTm turned =
        buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(), Dir(0.f, 0.f, float(M_PI / 2)), W::REPEAT, W::REPEAT, false, 0);
    // The point lies (0.5, 0) from the pivot; a quarter turn makes that (0, 0.5), so it lands on
    // (0.5, 1). A tolerance is needed because the cosine of a rounded quarter turn is not exactly
    // 0.
    const Pos p = at(turned, 1.f, 0.5f);
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.y, 1.f, 1e-6f);
    const AffineTm mirrored = buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(), Dir(), W::MIRROR, W::REPEAT, false, 0);
    // Mirroring doubles U to 0.75 × 2 = 1.5. Scaling by 2 about the pivot would give 1 instead.
    EXPECT_EQ(at(mirrored, 0.75f, 0.75f), Pos(1.5f, 0.75f, 0.f)) << "a mirrored tile spans two";
    const AffineTm vw = buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(), Dir(), W::REPEAT, W::REPEAT, true, 1);
    // The axis choice reorders the coordinates in a cycle: 1 puts V and W in the first two places,
    // 2 puts W and U there.
    EXPECT_EQ(vw.transform(Pos(1.f, 2.f, 3.f)), Pos(2.f, 3.f, 1.f));
    const AffineTm wu = buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(), Dir(), W::REPEAT, W::REPEAT, true, 2);
    EXPECT_EQ(wu.transform(Pos(1.f, 2.f, 3.f)), Pos(3.f, 1.f, 2.f));
}

class UvGenTest : public MapsFixture {
protected:
    void SetUp() override {
        MapsFixture::SetUp();
        gen = GetNewDefaultUVGen();
        held.emplace(gen);
    }
    // The reverse of SetUp: the hold on the generator is given up before the base fixture tears
    // down.
    void TearDown() override {
        held.reset();
        MapsFixture::TearDown();
    }
    StdUVGen* gen = nullptr;
    // Optional because there is no generator to hold until SetUp has run.
    Optional<Held> held;
};

TEST_F(UvGenTest, TilingFlagsBecomeWrapModes) {
    using W = UvMapper::WrapMode;
    // When the mirror and wrap flags are both set for an axis, mirror wins. An axis without flags
    // gets no tiling, whatever the other axis has.
    const struct {
        int tiling;
        W u;
        W v;
    } cases[] = {
        {U_MIRROR | U_WRAP, W::MIRROR, W::NO_TILING},
        {U_WRAP, W::REPEAT, W::NO_TILING},
        {0, W::NO_TILING, W::NO_TILING},
        {V_MIRROR | V_WRAP, W::NO_TILING, W::MIRROR},
        {V_WRAP, W::NO_TILING, W::REPEAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiling);
        gen->SetTextureTiling(c.tiling);
        const SharedPtr<UvMapper> mapper = convertUvGen(*gen, 0);
        EXPECT_EQ(mapper->data().get(mapper->data().wrapU), c.u);
        EXPECT_EQ(mapper->data().get(mapper->data().wrapV), c.v);
        // The tiling has no influence here: the same value is expected in every row.
        EXPECT_FLOAT_EQ(mapper->data().get(mapper->data().rotateEnviro), -1.5707964f);
    }
}

TEST_F(UvGenTest, TheCoordinateSourceOfATextureSlotBecomesTheMode) {
    using M = UvMapper::Mode;
    const std::pair<int, M> cases[] = {
        {UVWSRC_EXPLICIT, M::UVW}, {UVWSRC_EXPLICIT2, M::UVW}, {UVWSRC_OBJXYZ, M::LOCAL}, {UVWSRC_WORLDXYZ, M::WORLD}};
    for (const auto& [source, mode] : cases) {
        SCOPED_TRACE(source);
        gen->SetUVWSource(source);
        // The channel is carried over for every source in the table, also for the object and world
        // modes.
        gen->SetMapChannel(3);
        const SharedPtr<UvMapper> mapper = convertUvGen(*gen, 0);
        EXPECT_EQ(mapper->data().get(mapper->data().mode), mode);
        EXPECT_EQ(mapper->data().get(mapper->data().uvwMapChannel), 3);
    }
    gen->SetUVWSource(UVWSRC_FACEMAP);
    expectStop([&] { convertUvGen(*gen, 0); }, u"IMapHolders", 88);
    // The source has to be put back first, or the calls below would stop because of the face map
    // source and never reach the axis.
    gen->SetUVWSource(UVWSRC_EXPLICIT);
    gen->SetAxis(AXIS_VW);
    const SharedPtr<UvMapper> vw = convertUvGen(*gen, 0);
    // REPEAT on both axes relies on the tiling of a new generator. The real-world switch is read
    // from the generator instead of being assumed.
    EXPECT_EQ(vw->data().get(vw->data().uvTransform),
              buildUvTransform(Dir(1.f, 1.f, 1.f), Dir(), Dir(), UvMapper::WrapMode::REPEAT, UvMapper::WrapMode::REPEAT,
                               gen->GetUseRealWorldScale() != FALSE, AXIS_VW));
    // The valid axis choices are 0 to 2, so 3 is the first value past them.
    gen->SetAxis(3);
    expectStop([&] { convertUvGen(*gen, 0); }, u"IMapHolders", 101);
}

TEST_F(UvGenTest, TheMappingOfAnEnvironmentSlotBecomesTheEnvironmentMode) {
    using E = UvMapper::EnviroMapping;
    // The slot type decides which setting counts: in an environment slot it is the coordinate
    // mapping set below. Cylindrical mapping has no mode of its own here and ends up as spherical.
    gen->InitSlotType(MAPSLOT_ENVIRON);
    const std::pair<int, E> cases[] = {{UVMAP_SPHERE_ENV, E::SPHERICAL},
                                       {UVMAP_CYL_ENV, E::SPHERICAL},
                                       {UVMAP_SHRINK_ENV, E::MIRROR_BALL},
                                       {UVMAP_SCREEN_ENV, E::SCREEN}};
    for (const auto& [mapping, mode] : cases) {
        SCOPED_TRACE(mapping);
        gen->SetCoordMapping(mapping);
        const SharedPtr<UvMapper> mapper = convertUvGen(*gen, 0);
        EXPECT_EQ(mapper->data().get(mapper->data().enviroMode), mode);
    }
    // Explicit coordinates are no environment mapping, so an environment slot that has them stops
    // the conversion.
    gen->SetCoordMapping(UVMAP_EXPLICIT);
    expectStop([&] { convertUvGen(*gen, 0); }, u"IMapHolders", 73);
}

// One component each of offset, scale and angle is changed. The others are read back from the
// generator for the expected transform, so the test doesn't depend on their defaults.
TEST_F(UvGenTest, PlacementAndBlurAreReadAtTheTime) {
    gen->SetUOffs(0.25f, 0);
    gen->SetVScl(2.f, 0);
    gen->SetWAng(0.5f, 0);
    gen->SetBlur(3.f, 0);
    const SharedPtr<UvMapper> mapper = convertUvGen(*gen, 0);
    EXPECT_FLOAT_EQ(mapper->data().get(mapper->data().blur), 3.f);
    EXPECT_EQ(mapper->data().get(mapper->data().uvTransform),
              buildUvTransform(Dir(gen->GetUScl(0), 2.f, 1.f), Dir(0.25f, gen->GetVOffs(0), 0.f),
                               Dir(gen->GetUAng(0), gen->GetVAng(0), 0.5f), UvMapper::WrapMode::REPEAT,
                               UvMapper::WrapMode::REPEAT, gen->GetUseRealWorldScale() != FALSE, AXIS_UV));
}

TEST_F(MapsFixture, AnXyzGeneratorGivesItsCoordinateSystemOrStops) {
    StdXYZGen* gen = GetNewDefaultXYZGen();
    const Held held(gen);
    using M = UvMapper::Mode;
    for (const auto& [system, mode] : {std::pair{XYZ_COORDS, M::LOCAL}, std::pair{XYZ_WORLD_COORDS, M::WORLD},
                                       std::pair{UVW_COORDS, M::UVW}, std::pair{UVW2_COORDS, M::UVW}}) {
        SCOPED_TRACE(system);
        gen->SetCoordSystem(system);
        const SharedPtr<UvMapper> mapper = convertXyzGen(*gen, 0);
        EXPECT_EQ(mapper->data().get(mapper->data().mode), mode);
    }
    // As with UV, the offset is subtracted: 1 - 1 = 0.
    gen->SetOffs(0, 1.f, 0);
    gen->SetCoordSystem(XYZ_COORDS);
    const SharedPtr<UvMapper> mapper = convertXyzGen(*gen, 0);
    EXPECT_EQ(mapper->data().get(mapper->data().uvTransform).transform(Pos(1.f, 0.f, 0.f)).x, 0.f);
    // 7 is none of the four systems above.
    gen->SetCoordSystem(7);
    expectStop([&] { convertXyzGen(*gen, 0); }, u"IMapHolders", 140);
}

} // namespace
