/*
 * Tests the falloff map, which blends a near and a far side by a factor taken from the angle
 * between normal and view. The fixture's shading point faces the camera, and a test that needs
 * another angle changes the normal before evaluating. Each side is a colour mixed with an optional
 * map by an amount, and the mixing curve shapes the blend between the sides. The last test follows
 * the values from the host's parameter block, curve control and node into the converted map.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "maxsdk/ShadeContextPoint.h"

#include <optional>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace StdMapParams;

namespace {

/// A render-core map of one colour.
class GreyMap : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {Rgb(0.5f, 0.5f, 0.5f, 1.f), 1.f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {0.5f, 1.f}; }
    // Length 2 instead of a unit vector, so that scaling by an amount of one half shows up as
    // exactly 1.
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return Dir(0.f, 0.f, 2.f); }
    void prepareForRendering() const override {}
};

class FalloffMapTest : public MapsFixture {
protected:
    FalloffMapTest()
        : point(sc) {
        // The normal points at the viewer and the view runs from the camera to the surface, so the
        // two are opposite. They are set after point was built over sc, which works because point
        // reads sc when it is evaluated.
        sc.normal = Point3(0.f, 0.f, 1.f);
        sc.view = Point3(0.f, 0.f, -1.f);
    }
    /// Red near, blue far, an identity mixing curve.
    SharedPtr<MaxFalloffMap> falloff(const f32 nearAmount, const SharedPtr<IMap>& nearMap,
                                     const MaxFalloffMap::Type type) {
        SharedPtr<MaxFalloffMap> map = makeSharedFalloffMap();
        auto& data = map->data();
        // A straight line from (0, 0) to (1, 1) returns its input, so the expected colours can be
        // worked out from the falloff factor alone.
        const Vector2 identity[] = {Vector2(0.f, 0.f), Vector2(1.f, 1.f)};
        data.set(data.mixingCurve, Curve(identity, CurveInterpolation::LINEAR_SPLINES));
        data.set(data.nearColor, Rgb(1.f, 0.f, 0.f, 1.f));
        data.set(data.nearMap, ColorOrMap(Rgb(1.f, 0.f, 0.f), nearMap));
        data.set(data.nearAmount, nearAmount);
        data.set(data.farColor, Rgb(0.f, 0.f, 1.f, 1.f));
        data.set(data.farMap, ColorOrMap(Rgb(0.f, 0.f, 1.f)));
        data.set(data.type, type);
        map->ensurePrepared();
        return map;
    }
    MaxStandIn::PointShadeContext sc;
    MaxToVantorShadeContext point;
};

TEST_F(FalloffMapTest, ASideIsItsColourMovedTowardsItsMapByItsAmount) {
    using T = MaxFalloffMap::Type;
    const SharedPtr<IMap> grey = makeShared<GreyMap>();
    const struct {
        const char* name;
        f32 amount;
        bool withMap;
        Rgb expected;
    } cases[] = {
        {"full amount without map", 1.f, false, Rgb(1.f, 0.f, 0.f, 1.f)},
        {"no amount", 0.f, true, Rgb(1.f, 0.f, 0.f, 1.f)},
        {"half with map", 0.5f, true, Rgb(0.75f, 0.25f, 0.25f, 1.f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedPtr<MaxFalloffMap> map = falloff(c.amount, c.withMap ? grey : nullptr, T::TOWARDS_AWAY);
        // Pins the factor to 0, so the far side adds nothing and the results below show the near
        // side by itself.
        ASSERT_FLOAT_EQ(map->evalFalloff(point), 0.f) << "facing the camera: the near side";
        const RgbAlpha result = map->evalColorImpl(point, nullptr);
        EXPECT_EQ(result.color, c.expected);
        EXPECT_EQ(result.alpha, 1.f);
        EXPECT_EQ(map->evalMonoImpl(point, nullptr).alpha, 1.f);
    }
    // Bump follows the near amount as well: 0.5 * (0, 0, 2) gives (0, 0, 1), and the far side has
    // no map to contribute.
    EXPECT_EQ(falloff(0.5f, grey, T::TOWARDS_AWAY)->evalBumpImpl(point, nullptr), Dir(0.f, 0.f, 1.f));
}

TEST_F(FalloffMapTest, AnIdentityCurveBlendsLinearlyByTheFalloff) {
    // Still unit length (0.36 + 0.64 = 1), but tilted away from the view so that both sides take
    // part.
    sc.normal = Point3(0.6f, 0.f, 0.8f);
    const SharedPtr<MaxFalloffMap> map = falloff(1.f, nullptr, MaxFalloffMap::Type::PERPENDICULAR_PARALLEL);
    const f32 f = map->evalFalloff(point);
    // Excludes the two ends, where only one side would show and the blend would go unchecked.
    ASSERT_GT(f, 0.01f);
    ASSERT_LT(f, 0.99f);
    const RgbAlpha result = map->evalColorImpl(point, nullptr);
    EXPECT_NEAR(result.color.r, 1.f - f, 1e-6f);
    EXPECT_NEAR(result.color.b, f, 1e-6f);
}

TEST_F(FalloffMapTest, ConversionReadsTheBlockTheCurveAndTheNodeWithOrWithoutTheOption) {
    Texmap* texmap = newStandardMap(FALLOFF_CLASS_ID);
    const Held held(texmap);
    IParamBlock2* pb = texmap->GetParamBlock(0);
    pb->SetValue(falloff_type, 0, 7);
    pb->SetValue(falloff_direction, 0, 12);
    // The host stores percent while the map wants a fraction, so 25 must arrive as 0.25. The first
    // amount is not written and arrives as 1.
    pb->SetValue(falloff_amount2, 0, 25.f); // percent
    TexmapToIMapConverter converter({});
    const SharedPtr<IMap> converted = converter.convertOwnOrNative(texmap, nullptr, true);
    // The conversion may put output wrappers around the falloff map, so they are taken off before
    // the cast.
    auto* map = dynamic_cast<MaxFalloffMap*>(stripOutputWrappers(converted).get());
    ASSERT_NE(map, nullptr) << "converted natively without the option too";
    auto& data = map->data();
    EXPECT_EQ(data.get(data.type), MaxFalloffMap::Type::PERPENDICULAR_PARALLEL) << "the parameter's default";
    EXPECT_EQ(data.get(data.direction), MaxFalloffMap::Direction::CAMERA_Z);
    EXPECT_FLOAT_EQ(data.get(data.nearAmount), 1.f);
    EXPECT_FLOAT_EQ(data.get(data.farAmount), 0.25f);
    EXPECT_EQ(data.get(data.objectPosition), Pos(0.f, 0.f, 0.f)) << "no node";
    EXPECT_FLOAT_EQ(data.get(data.mixingCurve)(0.25f), 0.25f) << "the control's identity curve";

    INode* node = GetCOREInterface()->CreateObjectNode(nullptr);
    Matrix3 placed;
    placed.SetTrans(Point3(1.f, 2.f, 3.f));
    node->SetNodeTM(0, placed);
    pb->SetValue(falloff_node, 0, node);
    TexmapToIMapConverter again({});
    // withNode has to stay alive while nodeData is read, because nodeData refers into the map it
    // owns. The node's translation at time 0 is expected as the object position.
    const SharedPtr<IMap> withNode = again.convertOwnOrNative(texmap, nullptr, true);
    auto& nodeData = static_cast<MaxFalloffMap&>(*stripOutputWrappers(withNode)).data();
    EXPECT_EQ(nodeData.get(nodeData.objectPosition), Pos(1.f, 2.f, 3.f));

    // Carries the falloff class ID but has no curve control. The conversion does not fall back to
    // a default curve: the empty optional throws, and the exception reaches the caller.
    auto* withoutCurve = new SlotMap(FALLOFF_CLASS_ID, L"No curve");
    const Held curveless(withoutCurve);
    EXPECT_THROW(again.convertOwnOrNative(withoutCurve, nullptr, true), std::bad_optional_access);
}

} // namespace
