/*
 * Evaluates auxiliary texture maps directly against a hand-filled shading context, with no scene
 * or renderer involved. The evaluation tests set parameters through a map's data object, then
 * change the shared context between calls and compare the returned values. Where a test prepares a
 * map, it does so after the parameters are set, while the context may still change afterwards. The
 * last test takes another path: it creates the maps from their class names and reads the defaults
 * of freshly built data objects.
 */
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "tulmar/core/Exception.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>
#include <numbers>

namespace Tulmar::Vantor::MaterialTest {

namespace {

class AuxiliaryMapsTest : public MaterialFixture {
protected:
    // GoogleTest builds a new fixture for each test, so changes to this context end with the test.
    // Within a test they persist from one evaluation to the next, and some checks rely on that.
    SettableShadeContext mContext;
};

// Prepares the map before evaluating it, so a test can set parameters and then call this
// repeatedly on the same map while varying only the context.
f32 topBottom(TopBottomMap& map, const IShadeContext& context) {
    map.ensurePrepared();
    return map.evalMonoImpl(context, nullptr).value;
}

TEST_F(AuxiliaryMapsTest, TopBottomWeighsTheNormalsHeight) {
    const SharedPtr<TopBottomMap> map = makeShared<TopBottomMap>();
    map->data().set(map->data().threshold, 0.f);
    map->data().set(map->data().width, 0.5f);
    struct Case {
        f32 z;
        f32 value;
    };
    for (const Case& c : {Case{1.f, 1.f}, Case{0.f, 0.5f}, Case{-1.f, 0.f}}) {
        SCOPED_TRACE(c.z);
        // The y component keeps the normal at unit length for each height: z = 0 gives (0, 1, 0),
        // and z = -1 gives (0, 0, -1).
        mContext.shadingNormal = Dir(0.f, std::sqrt(1.f - c.z * c.z), c.z);
        EXPECT_FLOAT_EQ(topBottom(*map, mContext), c.value);
    }
    // The map yields a single number, so asking it for a colour or a bump must stop with an
    // exception rather than return a default.
    EXPECT_THROW(map->evalColorImpl(mContext, nullptr), StopException);
    EXPECT_THROW(map->evalBumpImpl(mContext, nullptr), StopException);
}

TEST_F(AuxiliaryMapsTest, ANarrowTopBottomIsAStepAtTheThreshold) {
    const SharedPtr<TopBottomMap> map = makeShared<TopBottomMap>();
    map->data().set(map->data().width, 0.f);
    EXPECT_FLOAT_EQ(map->data().get(map->data().width), 0.000001f) << "raised to its minimum";
    // The normal's height of about 0.001 is a thousand times the minimum width, so it lies well
    // beyond the blend and must give exactly the top value.
    mContext.shadingNormal = normalize(Dir(1.f, 0.f, 0.001f));
    EXPECT_FLOAT_EQ(topBottom(*map, mContext), 1.f);
}

TEST_F(AuxiliaryMapsTest, LocalTopBottomTurnsWithTheObject) {
    const SharedPtr<TopBottomMap> map = makeShared<TopBottomMap>();
    map->data().set(map->data().width, 0.5f);
    map->data().set(map->data().useLocalCoords, true);
    // The object is turned 90 degrees about x: its up axis points along world -y.
    mContext.objectToWorld = AffineTm(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0);
    mContext.shadingNormal = Dir(0.f, -1.f, 0.f);
    EXPECT_FLOAT_EQ(topBottom(*map, mContext), 1.f) << "the world normal along -y is the object's up";
    // World z is the object's y axis under this transform, so the local height is 0 and the result
    // is the midpoint. Without the conversion to object space it would be 1.
    mContext.shadingNormal = Dir(0.f, 0.f, 1.f);
    EXPECT_FLOAT_EQ(topBottom(*map, mContext), 0.5f);
    // An all-zero matrix has no inverse. The normal is still world z from the step above, so using
    // it unconverted gives height 1 and the value 1.
    mContext.objectToWorld = AffineTm(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(topBottom(*map, mContext), 1.f) << "a singular transform leaves the normal as it is";
}

TEST_F(AuxiliaryMapsTest, FresnelBlendsByTheReflectance) {
    const SharedPtr<FresnelMap> map = makeShared<FresnelMap>();
    map->ensurePrepared();
    mContext.shadingNormal = Dir(0.f, 0.f, 1.f);
    mContext.rayValue.direction = Dir(0.f, 0.f, -1.f);
    // At normal incidence the reflectance is ((1.52 - 1) / (1.52 + 1))² = 0.04258. The default
    // black and white inputs make the blended result equal to that reflectance.
    EXPECT_NEAR(map->evalMonoImpl(mContext, nullptr).value, 0.04258f, 1e-5f) << "head-on at 1.52";
    const RgbAlpha colour = map->evalColorImpl(mContext, nullptr);
    EXPECT_NEAR(colour.color.r, 0.04258f, 1e-5f);
    // Alpha is 1 rather than a blend: mixing the default alphas 0 and 1 by the reflectance would
    // give 0.04258.
    EXPECT_FLOAT_EQ(colour.color.a, 1.f);
    mContext.rayValue.direction = normalize(Dir(1.f, 0.f, -0.0001f));
    EXPECT_GT(map->evalMonoImpl(mContext, nullptr).value, 0.99f) << "grazing";

    const SharedPtr<FresnelMap> inside = makeShared<FresnelMap>();
    // The context still holds the grazing ray. With an index of 0.8 the refracted sine would be
    // about 1 / 0.8 = 1.25, which is impossible, so reflectance is 1 and the perpendicular input's
    // 0.3 comes through whole.
    inside->data().set(inside->data().ior, 0.8f);
    inside->data().set(inside->data().perpendicularMap, ColorOrMap(Rgb(0.3f, 0.3f, 0.3f, 1.f)));
    inside->ensurePrepared();
    EXPECT_FLOAT_EQ(inside->evalMonoImpl(mContext, nullptr).value, 0.3f) << "total reflection";
}

TEST_F(AuxiliaryMapsTest, FrontBackChoosesBySideValueThenBackFace) {
    const SharedPtr<FrontBackMap> map = makeShared<FrontBackMap>();
    // All four channels of an input are equal, so the mono value and the red channel can be
    // compared with the same expected number.
    map->data().set(map->data().frontMap, ColorOrMap(Rgb(0.2f, 0.2f, 0.2f, 0.2f)));
    map->data().set(map->data().backMap, ColorOrMap(Rgb(0.9f, 0.9f, 0.9f, 0.9f)));
    map->ensurePrepared();
    struct Case {
        const char* name;
        Optional<Vector2> side;
        i32 kind;
        bool backFace;
        bool materialEditor;
        f32 u;
        f32 value;
    };
    // A side value decides alone: x = 0.5 selects the back, and 0.49 selects the front even on a
    // back face. Without one, the back-face flag counts only when the kind code is 38.
    const Case cases[] = {
        {"side 0.5", Vector2(0.5f, 0.f), 0, false, false, 0.f, 0.9f},
        {"side 0.49", Vector2(0.49f, 0.f), 38, true, false, 0.f, 0.2f},
        {"3ds Max context on the back", NONE, 38, true, false, 0.f, 0.9f},
        {"another context on the back", NONE, 0, true, false, 0.f, 0.2f},
        {"3ds Max context on the front", NONE, 38, false, false, 0.f, 0.2f},
        // Neither a side value nor the 3ds Max context: the front, wherever a material-editor sample is hit.
        {"material-editor sample at u 0.5", NONE, 0, false, true, 0.5f, 0.2f},
        {"material-editor sample at u 0.9, back face", NONE, 0, true, true, 0.9f, 0.2f},
        {"material-editor sample in the 3ds Max context on the back", NONE, 38, true, true, 0.2f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every field is assigned in every round because the context is shared; a side value left
        // from an earlier case would override the flags under test.
        mContext.side = c.side;
        mContext.kindCodeValue = c.kind;
        mContext.backFaceValue = c.backFace;
        mContext.materialEditor = c.materialEditor;
        mContext.channels[0].uvw = Pos(c.u, 0.f, 0.f);
        EXPECT_FLOAT_EQ(map->evalMonoImpl(mContext, nullptr).value, c.value);
        EXPECT_FLOAT_EQ(map->evalColorImpl(mContext, nullptr).color.r, c.value);
    }
}

TEST_F(AuxiliaryMapsTest, BlinnToGgxIsConstantOnlyWithoutAMap) {
    const SharedPtr<BlinnToGgxMap> constant = makeShared<BlinnToGgxMap>();
    constant->data().set(constant->data().blinnGlossiness, MaterialMapSlot::scalar(0.5f));
    // A constant is available here because the glossiness is a plain scalar. It must already be
    // converted, with the converted value in the mono result and in red, green and blue, and alpha
    // 1.
    const Optional<PreparedColorOrMap> value = constant->getConstantValue();
    ASSERT_TRUE(value.has_value());
    const f32 g = BlinnToGgxMap::convertOrvoBlinnToGgx(0.5f);
    EXPECT_FLOAT_EQ(value->mono, g);
    EXPECT_EQ(value->color.color, Rgb(g, g, g, 1.f));
    EXPECT_THROW(constant->evalColorImpl(mContext, nullptr), StopException);
    EXPECT_THROW(constant->evalBumpImpl(mContext, nullptr), StopException);

    const SharedPtr<BlinnToGgxMap> mapped = makeShared<BlinnToGgxMap>();
    mapped->data().set(mapped->data().blinnGlossiness,
                       MaterialMapSlot(Rgb(), makeShared<ConstMap>(Rgb(), 0.25f), true, 1.f, false));
    // With a map in the slot the value can vary by shading point, so no constant may be reported.
    // Evaluation converts the map's mono value, 0.25.
    EXPECT_FALSE(mapped->getConstantValue().has_value());
    EXPECT_FLOAT_EQ(mapped->evalMonoImpl(mContext, nullptr).value, BlinnToGgxMap::convertOrvoBlinnToGgx(0.25f));
}

TEST_F(AuxiliaryMapsTest, EveryMapIsMadeByItsRegisteredNameWithItsDefaults) {
    const SharedPtr<IMap> maps[] = {makeShared<BlinnToGgxMap>(), makeShared<FresnelMap>(), makeShared<FrontBackMap>(),
                                    makeShared<SlotMultiplyMap>(), makeShared<TopBottomMap>()};
    for (const SharedPtr<IMap>& map : maps) {
        const String name = map->getClassName();
        SCOPED_TRACE(name.asUtf8());
        // Creating an entity from the name reported by an existing map checks that both agree; a
        // map registered under a different name would fail here.
        const EntityHolder<Entity> made = Entity::create(name);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), name);
    }
    const FresnelMap::FresnelMapData fresnel;
    EXPECT_FLOAT_EQ(fresnel.get(fresnel.ior), 1.52f);
    EXPECT_EQ(fresnel.get(fresnel.parallelMap).color, Rgb(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(fresnel.get(fresnel.perpendicularMap).color, Rgb(1.f, 1.f, 1.f, 1.f));
    const TopBottomMap::Data topBottom;
    EXPECT_FLOAT_EQ(topBottom.get(topBottom.width), 1.f);
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
