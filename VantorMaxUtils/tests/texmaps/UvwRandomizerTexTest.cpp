// The UVW randomizer: the randomizer map it builds, old scenes, the rollout and the viewport.

#include "TexmapFixture.h"

#include "VantorMaxShared/maps/UserPropertyMap.h"
#include "VantorMaxUtils/UvwRandomizerTex/UvwRandomizerTex.h"

#include "tintlib/UvwRandomizerMap.h"
#include "tulmar/data/TypeDatabase.h"

#include "../mtl/MtlFixture.h"

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace UvwRandomizerTexParams;
using TexmapTest::NewMap;

/// A grey map placed by its own standard UV generator of the given tiling, on map channel 3.
class TiledMap : public TexmapTest::GreyMap {
public:
    // The scales are the number of repeats across the unit square, which the randomizer is
    // expected to turn into a tile size.
    TiledMap(const float u, const float v)
        : GreyMap(0.5f, 3)
        , mGen(GetNewDefaultUVGen()) {
        mGen->SetUScl(u, 0);
        mGen->SetVScl(v, 0);
    }
    // The generator is kept as a plain pointer and not as a reference of the map, so it is deleted
    // by hand.
    ~TiledMap() override { mGen->DeleteThis(); }
    UVGen* GetTheUVGen() override { return mGen; }

private:
    StdUVGen* mGen;
};

// Sets some values and leaves others alone, so that one build shows both the transfer and the
// defaults. The last checks cover a map without an input, which gets channel 1 and a tile size of
// 1 by 1.
TEST(UvwRandomizerTexTest, BlockValuesReachTheMapAsStored) {
    NewMap<UvwRandomizerTex> tex(uvwRandomizerTexClassDesc());
    IParamBlock2* const b = tex.block();
    b->SetValue(MODE, 0, 9);
    b->SetValue(SEED, 0, 12);
    b->SetValue(V_SCALE, 0, 0.5f);
    // Each randomized parameter takes three consecutive ids, matching the three fields of
    // RandomizedParam in order. Writing 0.5 at V_SCALE and 2 at V_SCALE + 1 therefore gives {0.5,
    // 2, 0}; the order of these ids must not change.
    b->SetValue(V_SCALE + 1, 0, 2.f);
    b->SetValue(W_ROTATION + 2, 0, 1.5f);
    b->SetValue(TILING_COUNT, 0, 4.f);
    b->SetValue(TILING_STOCHASTIC, 0, 1);
    const SharedPtr<UvwRandomizerMap> map = TexmapTest::buildMap<UvwRandomizerMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_EQ(d.get(d.mode), Randomizer::Mode::HASH_INSTANCE);
    EXPECT_EQ(d.get(d.seed), 12);
    // The lock is on by default, yet scaleV below keeps its own values and scaleU stays at {1, 1,
    // 0}. The lock is passed on as a flag and the stored scales are not merged here.
    EXPECT_TRUE(d.get(d.scaleLock));
    EXPECT_EQ(d.get(d.scaleV), (UvwRandomizerMap::RandomizedParam{0.5f, 2.f, 0.f}));
    EXPECT_EQ(d.get(d.scaleU), (UvwRandomizerMap::RandomizedParam{1.f, 1.f, 0.f}));
    EXPECT_EQ(d.get(d.rotationW), (UvwRandomizerMap::RandomizedParam{0.f, 0.f, 1.5f}));
    EXPECT_FLOAT_EQ(d.get(d.tilingCount), 4.f);
    EXPECT_TRUE(d.get(d.tilingStochastic));
    EXPECT_FLOAT_EQ(d.get(d.tilingBlending), 0.25f);
    EXPECT_TRUE(d.get(d.tilingHighQualityBlending));
    // Without an input.
    EXPECT_FALSE(d.get(d.input).map);
    EXPECT_EQ(d.get(d.tilingMapChannel), 1);
    EXPECT_EQ(d.get(d.tilingTileSize), Vector2(1.f, 1.f));
    EXPECT_EQ(tex->displayTexmap(), nullptr);
}

// The tile size is the reciprocal of the input's tiling: 2 repeats in U give 1/2 and 4 in V give
// 1/4. The map channel comes from the input too, hence 3 instead of the default 1.
TEST(UvwRandomizerTexTest, TheInputsTilingGivesTheTileSize) {
    NewMap<UvwRandomizerTex> tex(uvwRandomizerTexClassDesc());
    auto* const input = new TiledMap(2.f, 4.f);
    tex.block()->SetValue(INPUT, 0, static_cast<Texmap*>(input));
    const SharedPtr<UvwRandomizerMap> map = TexmapTest::buildMap<UvwRandomizerMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_TRUE(d.get(d.input).usesMap());
    EXPECT_EQ(d.get(d.tilingMapChannel), 3);
    EXPECT_FLOAT_EQ(d.get(d.tilingTileSize).x, 0.5f);
    EXPECT_FLOAT_EQ(d.get(d.tilingTileSize).y, 0.25f);
    EXPECT_EQ(tex->displayTexmap(), input);
}

// The reset applies to one exact version, not to a range: the version just before it and the
// current one both keep their blending.
TEST(UvwRandomizerTexTest, OnlyBlocksSavedAt20170617LoseTheirTileBlending) {
    struct Case {
        DWORD version;
        float blending;
    };
    for (const Case c : {Case{20170617, 0.f}, Case{20200715, 0.75f}, Case{20170616, 0.75f}}) {
        SCOPED_TRACE(c.version);
        ParamBlockDesc2 older(0, L"UvwRandomizerTexPb", 0, nullptr, P_VERSION);
        older.SetVersion(c.version);
        // The stored 0.75 differs from both the reset value 0 and the class default of 0.25, so
        // the result tells a kept value from a reset one or a missing one.
        older.AddParam(TILING_BLENDING, L"tiling blending", TYPE_FLOAT, P_ANIMATABLE, 0).Default(0.75f);
        // Two removed parameters of different types share one name, so the id is what tells them
        // apart. They are included so that loading has to get past them.
        older.AddParam(REMOVED_FLOAT, L"removedParam", TYPE_FLOAT, P_ANIMATABLE, 0).Default(3.f);
        older.AddParam(REMOVED_BOOL, L"removedParam", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
        IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
        MtlBase* const loaded = TexmapTest::reloadBlock(uvwRandomizerTexClassDesc(), *saved);
        saved->DeleteThis();
        ASSERT_NE(loaded, nullptr);
        EXPECT_FLOAT_EQ(loaded->GetParamBlock(0)->GetFloat(TILING_BLENDING), c.blending);
        loaded->DeleteThis();
    }
}

// In these rows the seed control is enabled in modes 9 and 6, and in mode 3 once stochastic tiling
// is on. The V scale controls are enabled when the lock is off, and the quality control when
// blending is above 0, with or without stochastic tiling.
TEST(UvwRandomizerTexTest, TheRolloutFollowsTheLockTheModeAndTheBlending) {
    struct Case {
        int mode;
        bool stochastic;
        bool lock;
        float blending;
        bool seed, vScale, quality;
    };
    const Case cases[] = {
        {9, false, true, 0.25f, true, false, true},   {3, false, false, 0.f, false, true, false},
        {3, true, true, 0.5f, true, false, true},     {6, false, false, 0.1f, true, true, true},
    };
    // One map and one rollout serve all rows, so each row writes all four values and leaves
    // nothing over from the row before.
    NewMap<UvwRandomizerTex> tex(uvwRandomizerTexClassDesc());
    MtlTest::SingleRollout rollout(tex.block(), 6353);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stochastic " << c.stochastic);
        tex.block()->SetValue(MODE, 0, c.mode);
        tex.block()->SetValue(TILING_STOCHASTIC, 0, c.stochastic ? 1 : 0);
        tex.block()->SetValue(LOCK_SCALE, 0, c.lock ? 1 : 0);
        tex.block()->SetValue(TILING_BLENDING, 0, c.blending);
        rollout.paint();
        EXPECT_EQ(rollout.enabled(6572), c.seed);
        for (const int id : {6607, 6609, 6608, 6610, 6611, 6612}) {
            EXPECT_EQ(rollout.enabled(id), c.vScale) << id;
        }
        EXPECT_EQ(rollout.enabled(6930), c.quality);
    }
}

// Both groups have the same unqualified name but are nested in different classes. The lookup must
// return two separate definitions; a registration in which one replaced the other would fail on
// one of these checks.
TEST(UvwRandomizerTexTest, BothGroupsOfTheNameRegister) {
    auto& types = DataObjects::TypeDatabase::instance();
    const DataObjects::GroupTypeDefinition* const randomizer =
        types.lookupNativeGroupDefinition(typeid(UvwRandomizerMap::UvwRandomizerData));
    const DataObjects::GroupTypeDefinition* const userProperty =
        types.lookupNativeGroupDefinition(typeid(UserPropertyMap::UvwRandomizerData));
    ASSERT_NE(randomizer, nullptr);
    ASSERT_NE(userProperty, nullptr);
    EXPECT_NE(randomizer, userProperty);
}

} // namespace
