/*
 * Follows a colour-or-map parameter through its two steps: convertTexmapParam reads colour, map
 * and switch from a parameter block, and prepareColorOrMap turns such a value into the record used
 * for rendering. The maps in these tests count their preparations, which shows that a shared map
 * is prepared once, even when two threads ask at the same moment. The conversion tests use a
 * texture map that remembers the context it was called with, so what the converter passes on can
 * be checked as well.
 */
#include "CountingMap.h"
#include "UiTestSupport.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/IMapHolder.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/TexmapFake.h"

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

using namespace UiTest;
using Tulmar::ColorOrMap;
using Tulmar::PreparedColorOrMap;
using Tulmar::Rgb;
using Tulmar::RgbAlpha;

namespace {

TEST(PrepareColorOrMapTest, APlainColourIsAConstantWithItsMono) {
    PreparedColorOrMap record;
    // Starts with a map so that the last check proves an old map is removed, and not just never
    // set.
    record.map = Tulmar::makeShared<CountingMap>();
    // The colour's fourth channel goes in as 0.25 and comes out as 1.
    Tulmar::Vantor::prepareColorOrMap(record, ColorOrMap(Rgb(0.25f, 0.25f, 0.25f, 0.25f), nullptr, true));
    EXPECT_EQ(record.color, (RgbAlpha{Rgb(0.25f, 0.25f, 0.25f, 1.f), 1.f}));
    EXPECT_NEAR(record.mono, 0.25f, 1e-6f);
    EXPECT_EQ(record.monoAlpha, 1.f);
    EXPECT_EQ(record.map, nullptr) << "an enabled slot without a map keeps no map";
}

TEST(PrepareColorOrMapTest, AMapIsUsedOnlyWhenSwitchedOnAndPreparedOnce) {
    const auto map = Tulmar::makeShared<CountingMap>();
    PreparedColorOrMap record;
    Tulmar::Vantor::prepareColorOrMap(record, ColorOrMap(Rgb(0.f, 0.3f, 0.6f), map, false));
    EXPECT_EQ(record.map, nullptr);
    // Mono is the plain mean of the three channels, (0 + 0.3 + 0.6) / 3 = 0.3.
    EXPECT_NEAR(record.mono, 0.3f, 1e-6f);
    EXPECT_EQ(map->preparations, 0);

    Tulmar::Vantor::prepareColorOrMap(record, ColorOrMap(Rgb(0.f, 0.3f, 0.6f), map, true));
    // The map is already prepared by the call above, so this one only stores it again.
    Tulmar::Vantor::prepareColorOrMap(record, ColorOrMap(Rgb(0.f, 0.3f, 0.6f), map, true));
    EXPECT_EQ(record.map, map);
    EXPECT_EQ(map->preparations, 1);
}

TEST(PrepareColorOrMapTest, AConstantMapGivesItsValueInstead) {
    const auto map = Tulmar::makeShared<CountingMap>();
    // The mono value of 0.4 is not the mean of this red, which would be about 0.33. A match
    // therefore shows that the map's record is copied as a whole and not worked out anew. The
    // green given with the value is dropped.
    map->constant = PreparedColorOrMap{RgbAlpha{Rgb(1.f, 0.f, 0.f, 1.f), 0.5f}, 0.4f, 0.5f, nullptr};
    PreparedColorOrMap record;
    Tulmar::Vantor::prepareColorOrMap(record, ColorOrMap(Rgb(0.f, 1.f, 0.f), map, true));
    EXPECT_EQ(record, *map->constant);
    EXPECT_EQ(map->preparations, 0) << "no map is left to prepare";
}

TEST(PrepareColorOrMapTest, TwoRacingThreadsPrepareASharedMapOnce) {
    // A single round could miss the overlap, so it is repeated. Each round needs a fresh map,
    // because a prepared one would not be prepared again.
    for (int round = 0; round < 200; ++round) {
        const auto map = Tulmar::makeShared<CountingMap>();
        const ColorOrMap value(Rgb(0.5f, 0.5f, 0.5f), map, true);
        // Holds both threads until the second arrives, so that their calls start as close together
        // as possible.
        std::barrier start(2);
        std::atomic<int> withMap{0};
        const auto render = [&] {
            start.arrive_and_wait();
            PreparedColorOrMap record;
            Tulmar::Vantor::prepareColorOrMap(record, value);
            // Checked inside the thread, directly after the call: the thread that did not prepare
            // the map must still not return before the map is ready.
            if (record.map == map && map->isPrepared()) {
                ++withMap;
            }
        };
        std::thread first(render);
        std::thread second(render);
        first.join();
        second.join();
        // Read after both joins, so the threads no longer touch the map and all their writes are
        // visible here.
        ASSERT_EQ(map->preparations, 1) << "round " << round;
        ASSERT_EQ(withMap, 2) << "each thread gets the prepared map";
    }
}

enum : ParamID { pColor = 0, pAmount, pMap, pOn };

/// One of the system's maps: hands the converter a counting map and keeps what the conversion told it.
class HolderMap : public MaxStandIn::FakeTexmap, public Tulmar::Vantor::IMapHolder {
public:
    Tulmar::SharedPtr<Tulmar::IMap> getMap(TimeValue, Tulmar::Vantor::ConversionContext& context) override {
        owners.push_back(context.owner);
        flags.push_back(context.flag);
        return map;
    }
    Tulmar::SharedPtr<Tulmar::IMap> map = Tulmar::makeShared<CountingMap>();
    std::vector<void*> owners;
    std::vector<bool> flags;
};

class ConvertTexmapParamTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        desc = std::make_unique<ParamBlockDesc2>(0, L"slots", 0, nullptr, P_AUTO_CONSTRUCT);
        desc->AddParam(pColor, L"color", TYPE_RGBA, 0, 0).Default(Color(0.2f, 0.4f, 0.6f));
        desc->AddParam(pAmount, L"amount", TYPE_FLOAT, 0, 0).Default(0.25f);
        desc->AddParam(pMap, L"map", TYPE_TEXMAP, 0, 0);
        desc->AddParam(pOn, L"on", TYPE_BOOL, 0, 0).Default(TRUE);
        pb = makeBlock(*desc);
    }
    void TearDown() override {
        // Cleared before the base fixture tears down and while the descriptor of the block still
        // exists.
        owners.clear();
        UiTestBase::TearDown();
    }

    std::unique_ptr<ParamBlockDesc2> desc;
    IParamBlock2* pb = nullptr;
    Tulmar::Vantor::TexmapToIMapConverter converter{{}};
    // Only its address is used, as the owner that the conversion has to hand on to the texture
    // map.
    int owner = 0;
    // The last member, flag, starts as false. The texture map sees it as true, so the conversion
    // sets it before asking for the map.
    Tulmar::Vantor::ConversionContext context{&converter, &owner, {}, false};
};

TEST_F(ConvertTexmapParamTest, ReadsColourMapAndSwitch) {
    ColorOrMap value = Tulmar::Vantor::convertTexmapParam(pb, context, 0, pColor, pMap, pOn);
    EXPECT_EQ(value.color, Rgb(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(value.map, nullptr) << "no texture map";
    EXPECT_TRUE(value.enabled);

    value = Tulmar::Vantor::convertTexmapParam(pb, context, 0, pAmount, pMap, pOn);
    EXPECT_EQ(value.color, Rgb(0.25f, 0.25f, 0.25f, 0.25f)) << "a float fills all four channels";

    auto* texmap = new HolderMap();
    ASSERT_TRUE(pb->SetValue(pMap, 0, texmap));
    ASSERT_TRUE(pb->SetValue(pOn, 0, 0));
    // The texture map is converted although the switch is off; leaving out a switched-off map is
    // the task of prepareColorOrMap.
    value = Tulmar::Vantor::convertTexmapParam(pb, context, 0, pColor, pMap, pOn);
    ASSERT_EQ(texmap->owners.size(), 1u);
    EXPECT_EQ(texmap->owners[0], &owner);
    EXPECT_TRUE(texmap->flags[0]);
    EXPECT_EQ(value.map, texmap->map);
    EXPECT_FALSE(value.enabled) << "the switch is read as it is";
}

} // namespace
