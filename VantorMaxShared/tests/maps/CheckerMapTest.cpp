/*
 * Exercises the native checker map from class registration through conversion to evaluation. The
 * fixture builds a prepared checker, AtUv supplies a shading point at a chosen UV, and the tests
 * compare the colours that come out. Conversion is checked by writing a host parameter block and
 * reading the converted map's data back. Further tests cover two threads preparing a shared
 * sub-map and the piecewise linear remapping of float parameters.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "maxsdk/ShadeContextPoint.h"

#include <barrier>
#include <thread>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A render-core map of one colour that counts its preparations.
class CountingMap : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {Rgb(0.f, 1.f, 0.f, 1.f), 1.f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {1.f, 1.f}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return Dir(0.f, 0.f, 1.f); }
    void prepareForRendering() const override { ++prepares; }
    // Mutable because preparation is a const method, and atomic because two threads may reach it
    // together.
    mutable std::atomic<int> prepares = 0;
};

/// Evaluates maps at a UV point (channel 1).
class AtUv {
public:
    // The UV is set after the adapter has been built over mSc, so the adapter has to read it at
    // evaluation time.
    AtUv(const f32 u, const f32 v)
        : mPoint(mSc) {
        mSc.setUVW(Point3(u, v, 0.f), 1);
    }
    const IShadeContext& point() const { return mPoint; }

private:
    // Must stay declared before mPoint: members are initialised in declaration order, and mPoint
    // is constructed from this one.
    MaxStandIn::PointShadeContext mSc;
    MaxToVantorShadeContext mPoint;
};

class CheckerMapTest : public MapsFixture {
protected:
    /// A checker of red and blue whose mapper reads channel 1.
    SharedPtr<CheckerMap> checker(const f32 soften) {
        SharedPtr<CheckerMap> map = makeSharedCheckerMap();
        auto& data = map->data();
        // The mapper is a data object of its own inside the checker's data, hence the two levels
        // of access.
        data.get(data.uvMapper)->data().set(data.get(data.uvMapper)->data().uvwMapChannel, 1);
        data.set(data.softenFactor, soften);
        data.set(data.color1, ColorOrMap(Rgb(1.f, 0.f, 0.f)));
        data.set(data.color2, ColorOrMap(Rgb(0.f, 0.f, 1.f)));
        // Comes last so that preparation sees the final colours, mapper channel and soften factor.
        map->ensurePrepared();
        return map;
    }
};

TEST_F(CheckerMapTest, ClassesAndGroupsAreRegisteredOnceUnderTheirTypeNames) {
    registerNativeMapClasses();
    const SharedPtr<CheckerMap> map = makeSharedCheckerMap();
    EXPECT_EQ(map->getClassName(), String(u"Tulmar::CheckerMap"));
    EXPECT_TRUE(isCheckerMap(*map));
    EXPECT_EQ(map->data().definition()->name(), String(u"Tulmar::CheckerMap::CheckerMapData"));
    EXPECT_EQ(map->data().definition()->version(), 1);
    // Creating by name goes through the registration, unlike makeSharedCheckerMap, so this proves
    // the registered name leads to the right class.
    const EntityHolder<Entity> created = Entity::create(u"Tulmar::CheckerMap");
    ASSERT_NE(created.get(), nullptr);
    EXPECT_TRUE(isCheckerMap(*created.get()));
    const SharedPtr<ColorMathMap> math = makeSharedColorMathMap();
    EXPECT_EQ(math->data().definition()->name(), String(u"Tulmar::ColorMathMap::ColorMathMapData"));
    EXPECT_EQ(math->getClassName(), String(u"Tulmar::ColorMathMap"));
    const UvMapper* mapper = map->data().get(map->data().uvMapper).get();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->data().get(mapper->data().mode), UvMapper::Mode::UVW);
}

TEST_F(CheckerMapTest, AHardCheckerAlternatesHalfUnitCells) {
    const SharedPtr<CheckerMap> map = checker(0.f);
    // Cells are half a unit wide, and the parity of the two cell numbers picks the colour. UV
    // (0.25, 0.25) is cell (0, 0), even, so color2; (0.75, 0.25) is cell (1, 0), odd, so color1.
    EXPECT_EQ(map->evalColorImpl(AtUv(0.25f, 0.25f).point(), nullptr).color, Rgb(0.f, 0.f, 1.f, 1.f)) << "color2";
    EXPECT_EQ(map->evalColorImpl(AtUv(0.75f, 0.25f).point(), nullptr).color, Rgb(1.f, 0.f, 0.f, 1.f)) << "color1";
    // -0.25 must fall in cell -1, which is odd. Truncating towards zero would put it in cell 0 and
    // make the cells on both sides of the origin the same colour.
    EXPECT_EQ(map->evalColorImpl(AtUv(-0.25f, 0.25f).point(), nullptr).color, Rgb(1.f, 0.f, 0.f, 1.f));
    // The mono value is the mean of the channels: pure red gives (1 + 0 + 0) / 3.
    EXPECT_FLOAT_EQ(map->evalMonoImpl(AtUv(0.75f, 0.25f).point(), nullptr).value, 1.f / 3.f);
    EXPECT_EQ(map->evalBumpImpl(AtUv(0.75f, 0.25f).point(), nullptr), Dir()) << "no maps, no bump";
}

TEST_F(CheckerMapTest, ASoftCheckerIsHardInTheCellsAndHalfwayAtTheBorders) {
    const SharedPtr<CheckerMap> soft = checker(0.01f);
    const SharedPtr<CheckerMap> hard = checker(0.f);
    for (const auto& [u, v] : {std::pair{0.25f, 0.25f}, std::pair{0.75f, 0.25f}, std::pair{0.75f, 0.75f}}) {
        // These points lie 0.25 from the nearest border, far outside a soften width of 0.01, so
        // the soft result must match exactly and not just closely.
        EXPECT_EQ(soft->evalColorImpl(AtUv(u, v).point(), nullptr), hard->evalColorImpl(AtUv(u, v).point(), nullptr));
    }
    // u = 0.5 is exactly on a border, where both colours count half: red and blue at 0.5 each.
    EXPECT_NEAR(soft->weight(AtUv(0.5f, 0.25f).point()), 0.5f, 1e-4f);
    const RgbAlpha border = soft->evalColorImpl(AtUv(0.5f, 0.25f).point(), nullptr);
    EXPECT_NEAR(border.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(border.color.b, 0.5f, 1e-4f);
}

TEST_F(CheckerMapTest, ConversionReadsSoftenColoursSwitchesAndCoordinates) {
    Texmap* texmap = newStandardMap(CHECKER_CLASS_ID);
    const Held held(texmap);
    Texmap* sub = newStandardMap(CHECKER_CLASS_ID);
    IParamBlock2* pb = texmap->GetParamBlock(0);
    using namespace StdMapParams;
    pb->SetValue(checker_soften, 0, 1.5f);
    pb->SetValue(checker_color1, 0, Color(0.f, 1.f, 0.f));
    pb->SetValue(checker_map1, 0, sub);
    // Switching the map off must not lose it. The converted colour keeps the sub-map but reports
    // that it is unused, so evaluation falls back to the plain colour.
    pb->SetValue(checker_map1_on, 0, 0);
    TexmapToIMapConverter::Options options;
    // Asks for a native CheckerMap; with the option off, a host checker is wrapped in an adapter
    // and the cast below would give null.
    options.nativeStandardMaps = true;
    TexmapToIMapConverter converter(options);
    const SharedPtr<IMap> converted = converter.convert(texmap, nullptr, true);
    auto* map = dynamic_cast<CheckerMap*>(converted.get());
    ASSERT_NE(map, nullptr);
    auto& data = map->data();
    EXPECT_FLOAT_EQ(data.get(data.softenFactor), 1.f) << "stored clamped";
    const ColorOrMap color1 = data.get(data.color1);
    EXPECT_EQ(color1.color, Rgb(0.f, 1.f, 0.f, 1.f));
    EXPECT_NE(color1.map, nullptr);
    EXPECT_FALSE(color1.usesMap()) << "its switch is off";
    const UvMapper* mapper = data.get(data.uvMapper).get();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->data().get(mapper->data().uvwMapChannel), 1) << "from the map's coordinates";
}

TEST_F(CheckerMapTest, ASubMapSharedByTwoMapsIsPreparedOnce) {
    const SharedPtr<CountingMap> shared = makeShared<CountingMap>();
    std::vector<SharedPtr<CheckerMap>> maps;
    for (int i = 0; i < 2; ++i) {
        maps.push_back(makeSharedCheckerMap());
        maps.back()->data().set(maps.back()->data().color1, ColorOrMap(Rgb(), shared));
    }
    // Releases both threads together, so that each checker tries to prepare the common sub-map at
    // about the same moment. A check and a preparation that were not one guarded step could then
    // count two.
    std::barrier start(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            maps[size_t(i)]->ensurePrepared();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared->prepares, 1);
}

TEST(NativeMapFrameTest, ARemappedFloatIsLinearPerSegmentAndBeyond) {
    ParamBlockDesc2 desc(0, L"p", 0, nullptr, 0);
    desc.AddParam(1, L"v", TYPE_FLOAT, 0, 0);
    IParamBlock2* pb = CreateParameterBlock2(&desc, nullptr);
    const struct {
        f32 value;
        std::vector<f32> from;
        std::vector<f32> to;
        f32 expected;
    } cases[] = {
        {0.5f, {0.f, 1.f}, {0.f, 100.f}, 50.f},
        {2.f, {0.f, 1.f}, {0.f, 100.f}, 200.f},
        {-50.f, {-100.f, 0.f, 100.f}, {0.f, 1.f, 99.f}, 0.5f},
        {50.f, {-100.f, 0.f, 100.f}, {0.f, 1.f, 99.f}, 50.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        pb->SetValue(1, 0, c.value);
        EXPECT_FLOAT_EQ(readRemappedFloatParam(pb, 1, 0, c.from, c.to), c.expected);
    }
    // The block has no owner that would delete it, and it must go before the local descriptor it
    // was created from.
    pb->DeleteThis();
}

} // namespace
