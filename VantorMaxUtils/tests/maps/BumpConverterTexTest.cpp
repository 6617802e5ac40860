// The bump converter: its registration, block and the render-core map it hands the converter.

#include "VantorMaxUtils/BumpConverterTex/BumpConverterTex.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tintlib/BumpConverterMap.h"
#include "tulmar/data/TypeDatabase.h"
#include "vantor/scene/SettableShadeContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace BumpConverterTexParams;

/// A grey map on a chosen map channel (1, the SDK's answer, for a map without coordinates of its own).
class ChannelMap : public Texmap {
public:
    explicit ChannelMap(const int channel)
        : mChannel(channel) {}
    Class_ID ClassID() override { return Class_ID(0x7e570003, 1); }
    AColor EvalColor(ShadeContext&) override { return AColor(0.5f, 0.5f, 0.5f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    // Zero or a negative channel defers to the base class. A map built with 0 thus reports 1, the
    // result that the second strength case below expects.
    int GetMapChannel() override { return mChannel > 0 ? mChannel : Texmap::GetMapChannel(); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    // The channel is the only state, so passing it to the constructor makes a full copy.
    RefTargetHandle Clone(RemapDir&) override { return new ChannelMap(mChannel); }

private:
    int mChannel;
};

// These tests put no nodes in the scene, so creating and deleting the map is all the set-up they
// need.
class BumpConverterTexTest : public testing::Test {
protected:
    void SetUp() override { mMap = static_cast<BumpConverterTex*>(bumpConverterTexClassDesc().Create()); }
    void TearDown() override { mMap->DeleteThis(); }

    /// What the renderer's converter gets for the map.
    BumpConverterMap::BumpConverterMapData convert() {
        TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
        ConversionContext context(&converter, nullptr, {}, false);
        const SharedPtr<IMap> map = static_cast<IMapHolder*>(mMap)->getMap(0, context);
        auto* const bump = dynamic_cast<BumpConverterMap*>(map.get());
        // Only records a failure, since the function must return a value; default data then takes
        // the place of the missing map.
        EXPECT_NE(bump, nullptr);
        return bump ? bump->data() : BumpConverterMap::BumpConverterMapData();
    }

    BumpConverterTex* mMap = nullptr;
};

TEST_F(BumpConverterTexTest, RegistersAsTheRendererAndSavedScenesKnowIt) {
    EXPECT_EQ(mMap->ClassID(), Class_ID(0x1fef46af, 0x025b0aeb));
    EXPECT_EQ(bumpConverterTexClassDesc().className(), String(u"VantorBumpConverter"));
    EXPECT_EQ(std::wstring(bumpConverterTexClassDesc().Category()), std::wstring(TEXMAP_CAT_2D));
    ParamBlockDesc2* const block = mMap->GetParamBlock(0)->GetDesc();
    EXPECT_EQ(std::wstring(block->int_name.data()), L"VantorBumpConverterPb");
    EXPECT_EQ(block->version, 20170606u);
    EXPECT_TRUE(Entity::create(u"Tulmar::BumpConverterMap"));
    const DataObjects::GroupTypeDefinition* const group =
        DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(
            typeid(BumpConverterMap::BumpConverterMapData));
    // The group is looked up by its C++ type, so a null result means that the data struct was
    // never registered with the type database.
    ASSERT_NE(group, nullptr);
}

// An empty slot leaves the optional input unset, which differs from an input holding a black
// colour. The channel is then 0, as there is no map to ask for one.
TEST_F(BumpConverterTexTest, WithoutInputTheMapHoldsNoneAndTheDefaults) {
    const auto data = convert();
    EXPECT_FALSE(data.get(data.map));
    EXPECT_EQ(data.get(data.mapChannel), 0);
    EXPECT_FLOAT_EQ(data.get(data.multiplier), 1.f);
    EXPECT_FLOAT_EQ(data.get(data.blurring), 1.f);
}

TEST_F(BumpConverterTexTest, TheInputBringsItsMapChannelAndStrengthsGoThroughUnclamped) {
    struct Case {
        int channel;
        float strength;
        int expectedChannel;
    };
    // The second input replaces the first in the same parameter. Strengths -2.5 and 4 must come
    // out as they went in, which rules out clamping at zero or at one.
    for (const Case c : {Case{3, -2.5f, 3}, Case{0, 4.f, 1}}) {
        auto* const input = new ChannelMap(c.channel);
        mMap->GetParamBlock(0)->SetValue(INPUT, 0, static_cast<Texmap*>(input));
        mMap->GetParamBlock(0)->SetValue(STRENGTH, 0, c.strength);
        const auto data = convert();
        // Stops the test if the optional is empty, because the next lines dereference it.
        ASSERT_TRUE(data.get(data.map)) << c.channel;
        EXPECT_TRUE(data.get(data.map)->usesMap());
        EXPECT_EQ(data.get(data.map)->color, Rgb(0.f, 0.f, 0.f));
        EXPECT_EQ(data.get(data.mapChannel), c.expectedChannel);
        EXPECT_FLOAT_EQ(data.get(data.multiplier), c.strength);
    }
}

// The slot answers 1 both while empty and after a map is set, so its state says nothing about
// whether there is an input.
TEST_F(BumpConverterTexTest, TheInputSlotIsAlwaysOn) {
    ASSERT_EQ(mMap->NumSubTexmaps(), 1);
    EXPECT_EQ(std::wstring(mMap->GetSubTexmapSlotName(0).data()), L"Input");
    EXPECT_EQ(mMap->SubTexmapOn(0), 1);
    auto* const input = new ChannelMap(1);
    mMap->SetSubTexmap(0, input);
    EXPECT_EQ(mMap->GetSubTexmap(0), input);
    EXPECT_EQ(mMap->SubTexmapOn(0), 1);
}

} // namespace

namespace {

/// A map answering fixed values, whose lifetime the test can watch.
class FixedMap final : public IMap {
public:
    // The colour and mono answers are deliberately unrelated: the average of 0.1, 0.2 and 0.3 is
    // 0.2, not 0.7. A converter that derived mono from the colour instead of asking the input for
    // it would be caught.
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {Rgb(0.1f, 0.2f, 0.3f), 0.5f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {0.7f, 0.5f}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {1.f, 2.f, 3.f}; }
    void prepareForRendering() const override {}
};

TEST(BumpConverterMapEntityTest, AnswersZeroUntilPreparedThenItsInputAndReleasesItsInputWithItself) {
    const Vantor::SettableShadeContext point;
    struct Case {
        const char* name;
        ColorOrMap input;
        RgbAlpha color;
        MonoAlpha mono;
    };
    SharedPtr<FixedMap> fixed = makeShared<FixedMap>();
    // A weak pointer watches the map without keeping it alive.
    const WeakPtr<FixedMap> watch = fixed;
    // For the constant, mono is the channel average, (0.6 + 0.3 + 0) / 3 = 0.3, with alpha 1. The
    // second case carries the same constant beside a map, and its expected values show that the
    // map wins.
    std::vector<Case> cases{
        {"constant", ColorOrMap(Rgb(0.6f, 0.3f, 0.f)), {Rgb(0.6f, 0.3f, 0.f, 1.f), 1.f}, {0.3f, 1.f}},
        {"map", ColorOrMap(Rgb(0.6f, 0.3f, 0.f), fixed), {Rgb(0.1f, 0.2f, 0.3f), 0.5f}, {0.7f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedPtr<BumpConverterMap> map = makeShared<BumpConverterMap>();
        map->data().set(map->data().map, Optional<ColorOrMap>(c.input));
        // The input is already set here, but evaluation reads only what ensurePrepared has taken
        // over, so colour, value and alpha are all still zero.
        EXPECT_EQ(map->evalColorImpl(point, nullptr), (RgbAlpha{Rgb(0.f, 0.f, 0.f, 0.f), 0.f}));
        EXPECT_EQ(map->evalMonoImpl(point, nullptr), (MonoAlpha{0.f, 0.f}));
        map->ensurePrepared();
        EXPECT_EQ(map->evalColorImpl(point, nullptr), c.color);
        // The averaged constant may be off by a rounding step, hence the tolerance; alpha is
        // passed on and compared exactly.
        EXPECT_NEAR(map->evalMonoImpl(point, nullptr).value, c.mono.value, 1e-6f);
        EXPECT_EQ(map->evalMonoImpl(point, nullptr).alpha, c.mono.alpha);
    }
    SharedPtr<BumpConverterMap> holder = makeShared<BumpConverterMap>();
    holder->data().set(holder->data().map, Optional<ColorOrMap>(ColorOrMap(Rgb(), fixed)));
    holder->ensurePrepared();
    // Clearing the input after preparation leaves the prepared copy as the holder's only link to
    // the map.
    holder->data().set(holder->data().map, Optional<ColorOrMap>());
    fixed = nullptr;
    // The "map" case owns a reference too. Unless it is dropped along with the local pointer, the
    // map would outlive the holder and the last expiry check would fail.
    cases.clear();
    EXPECT_FALSE(watch.expired()) << "the prepared input holds its map";
    holder = nullptr;
    EXPECT_TRUE(watch.expired()) << "the prepared input goes with its map";
    const DataObjects::GroupTypeDefinition* const group =
        DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(
            typeid(BumpConverterMap::BumpConverterMapData));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->version(), 1);
}

} // namespace
