// The mix map: the render-core map it builds and the upgrade of blocks from older scenes.

#include "TexmapFixture.h"

#include "VantorMaxUtils/MixTex/MixTex.h"

#include "tintlib/MixMap.h"
#include "tintlib/UvMapper.h"

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace MixTexParams;
using TexmapTest::NewMap;

// Alpha is compared as well, because a mix amount also lands in the alpha channel.
void expectRgba(const Rgb& actual, const Rgb& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Nothing is set in the block, so these are the values a user starts with: white over black,
// added, with multipliers of 1 and no contrast.
TEST(MixTexTest, ANewMapBuildsTheDefaultMix) {
    NewMap<MixTex> tex(mixTexClassDesc());
    const SharedPtr<MixMap> map = TexmapTest::buildMap<MixMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_EQ(d.get(d.mode), MixMap::Mode::ADD);
    expectRgba(d.get(d.mixMap).color, Rgb(1.f, 1.f, 1.f, 1.f));
    expectRgba(d.get(d.topMap).color, Rgb(1.f, 1.f, 1.f, 1.f));
    expectRgba(d.get(d.bottomMap).color, Rgb(0.f, 0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(d.get(d.topMultiplier), 1.f);
    EXPECT_FLOAT_EQ(d.get(d.bottomMultiplier), 1.f);
    EXPECT_EQ(d.get(d.topContrast), 0.f);
    EXPECT_EQ(d.get(d.bottomContrast), 0.f);
    EXPECT_TRUE(d.get(d.mixInSRgb));
    EXPECT_FALSE(d.get(d.mixingCurveEnable));
    ASSERT_TRUE(d.get(d.uvMapper));
    EXPECT_EQ(tex->NumSubTexmaps(), 3);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(2).data()), L"Mix");
}

TEST(MixTexTest, BlockValuesReachTheMapScaledAndValidated) {
    struct Case {
        ParamID id;
        float value;
        float topContrast, bottomContrast;
    };
    // An offset arrives as contrast divided by -10: 10 at the top gives -1, and -50 at the bottom
    // gives 5. Each case also expects 0 on the other side, so swapped offsets would fail.
    const Case cases[] = {{OFFSET_TOP, 10.f, -1.f, 0.f}, {OFFSET_BOTTOM, -50.f, 0.f, 5.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        NewMap<MixTex> tex(mixTexClassDesc());
        tex.block()->SetValue(c.id, 0, c.value);
        const SharedPtr<MixMap> map = TexmapTest::buildMap<MixMap>(tex.map);
        ASSERT_TRUE(map);
        EXPECT_FLOAT_EQ(map->data().get(map->data().topContrast), c.topContrast);
        EXPECT_FLOAT_EQ(map->data().get(map->data().bottomContrast), c.bottomContrast);
    }
    NewMap<MixTex> tex(mixTexClassDesc());
    // 25 is not an operation the map accepts, and the build falls back to ADD.
    tex.block()->SetValue(MIX_OPERATION, 0, 25);
    tex.block()->SetValue(MIX_AMOUNT, 0, 0.25f);
    tex.block()->SetValue(TEXMAP_MIX, 0, static_cast<Texmap*>(new TexmapTest::GreyMap()));
    tex.block()->SetValue(TEXMAP_MIX_ON, 0, 0);
    const SharedPtr<MixMap> map = TexmapTest::buildMap<MixMap>(tex.map);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->data().get(map->data().mode), MixMap::Mode::ADD);
    const ColorOrMap mix = map->data().get(map->data().mixMap);
    // The amount fills all four channels, so alpha is 0.25 too and not 1.
    expectRgba(mix.color, Rgb(0.25f, 0.25f, 0.25f, 0.25f));
    // The map is handed over even though its slot is off; only the enabled flag tells the two
    // states apart.
    EXPECT_TRUE(mix.map);
    EXPECT_FALSE(mix.enabled);
}

TEST(MixTexTest, TheUvMapperCarriesTheCoordinates) {
    NewMap<MixTex> tex(mixTexClassDesc());
    auto* const gen = static_cast<StdUVGen*>(tex->GetTheUVGen());
    ASSERT_NE(gen, nullptr);
    // The channel is set on the map's own generator before the build, which has to carry it into
    // the new UvMapper.
    gen->SetMapChannel(3);
    const SharedPtr<MixMap> map = TexmapTest::buildMap<MixMap>(tex.map);
    ASSERT_TRUE(map);
    const EntityHolder<UvMapper> mapper = map->data().get(map->data().uvMapper);
    ASSERT_TRUE(mapper);
    EXPECT_EQ(mapper->data().get(mapper->data().uvwMapChannel), 3);
}

/// A block saved by an older build: its version (none when 0), its operation and whether it has the sRGB switch.
MtlBase* loadOlder(const DWORD version, const int operation, const bool withSRgb) {
    ParamBlockDesc2 older(0, L"VantorMixPb", 0, nullptr, version != 0 ? P_VERSION : 0);
    older.SetVersion(version);
    // The operation is stored as the parameter's default, so the block created below holds it
    // without a SetValue.
    older.AddParam(MIX_OPERATION, L"mixOperation", TYPE_INT, P_ANIMATABLE, 0).Default(operation);
    const ParamID others[] = {MIX_AMOUNT,    MULTIPLIER_TOP, SCALE_BOTTOM, OFFSET_TOP,    OFFSET_BOTTOM,
                              TEXMAP_TOP,    TEXMAP_BOTTOM,  COLOR_TOP,    COLOR_BOTTOM,  TEXMAP_MIX,
                              TEXMAP_MIX_ON, TEXMAP_TOP_ON,  TEXMAP_BOTTOM_ON};
    // These parameters are all declared as floats under one name, whatever they hold in the
    // current block; the test reads back only the operation and the sRGB switch.
    for (const ParamID id : others) {
        older.AddParam(id, L"other", TYPE_FLOAT, P_ANIMATABLE, 0);
    }
    // Without this parameter the saved block has no sRGB value, so the result shows what loading
    // and upgrading put there.
    if (withSRgb) {
        older.AddParam(MIX_IN_SRGB, L"mixInSRgb", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
    }
    ParamBlockDesc2* const desc = &older;
    IParamBlock2* const saved = CreateParameterBlock2(desc, nullptr);
    MtlBase* const loaded = TexmapTest::reloadBlock(mixTexClassDesc(), *saved);
    // The block refers to `older`, which is local to this function, so it has to go before the
    // function returns.
    saved->DeleteThis();
    return loaded;
}

TEST(MixTexTest, OlderScenesAreUpgradedAfterLoading) {
    struct Case {
        DWORD version;
        int saved;
        bool withSRgb;
        int operation;
        bool sRgb;
    };
    // The version decides what a stored number means. 17 becomes 15 under 1983713 and 1983815 but
    // stays 17 under 1983714; 16 becomes 5 under 1983712 and 1983713 but stays 16 under 1983814. A
    // saved sRGB switch stays on. A missing one ends up off, except under 1983713, where it ends
    // up on.
    const Case cases[] = {
        {1983713, 17, true, 15, true},  {1983714, 17, true, 17, true},   {1983814, 16, true, 16, true},
        {1983712, 15, true, 4, true},   {1983712, 16, true, 5, true},    {1983712, 14, true, 14, true},
        {1983712, 20, false, 18, false}, {0, 3, false, 3, false},        {0, 3, true, 3, true},
        {1983815, 17, false, 15, false}, {1983713, 16, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " operation " << c.saved << " sRGB " << c.withSRgb);
        MtlBase* const loaded = loadOlder(c.version, c.saved, c.withSRgb);
        ASSERT_NE(loaded, nullptr);
        // Reads the upgraded block and not a built map, where the fallback to ADD could hide a
        // wrong number.
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(MIX_OPERATION), c.operation);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(MIX_IN_SRGB) != 0, c.sRgb);
        loaded->DeleteThis();
    }
}

} // namespace
