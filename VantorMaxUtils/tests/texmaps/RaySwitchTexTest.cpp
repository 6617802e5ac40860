// The ray-switch map and the ray-switcher map it builds (also the renderer's environment switcher).

#include "TexmapFixture.h"

#include "VantorMaxShared/maps/RaySwitcherMap.h"
#include "VantorMaxUtils/RaySwitchTex/RaySwitchTex.h"

#include "vantor/scene/SettableShadeContext.h"

#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace RaySwitchTexParams;
using TexmapTest::NewMap;

/// A map of one fixed colour.
class FlatMap final : public IMap {
public:
    explicit FlatMap(const f32 grey)
        : mGrey(grey) {}
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {Rgb(mGrey, mGrey, mGrey), 1.f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {mGrey, 1.f}; }
    // The grey is also the x of the bump, so colour, mono and bump each reveal which entry
    // answered.
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return Dir(mGrey, 0.f, 0.f); }
    void prepareForRendering() const override {}

private:
    f32 mGrey;
};

// With no maps set, the four entries must still give an opaque black, with alpha 1 and not a
// transparent result.
TEST(RaySwitchTexTest, ANewMapIsBlackForEveryRayKind) {
    NewMap<RaySwitchTex> tex(raySwitchTexClassDesc());
    const SharedPtr<RaySwitcherMap> map = TexmapTest::buildMap<RaySwitcherMap>(tex.map);
    ASSERT_TRUE(map);
    map->ensurePrepared();
    SettableShadeContext context;
    for (u8 kind = 0; kind < 4; ++kind) {
        context.setRayKind(kind);
        const RgbAlpha color = map->evalColorImpl(context, nullptr);
        EXPECT_EQ(color.color.r + color.color.g + color.color.b, 0.f) << int(kind);
        EXPECT_FLOAT_EQ(color.alpha, 1.f);
    }
    ASSERT_EQ(tex->NumSubTexmaps(), 4);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(1).data()), L"Reflect override");
    // The entry counts as switched on although it holds no map; the flag and the map are separate.
    EXPECT_EQ(tex->SubTexmapOn(3), 1);
    EXPECT_EQ(tex->displayTexmap(), nullptr);
}

TEST(RaySwitchTexTest, OnlyTheReflectEntrysMapShowsOnReflections) {
    NewMap<RaySwitchTex> tex(raySwitchTexClassDesc());
    auto* const reflect = new TexmapTest::GreyMap(0.75f);
    tex.block()->SetValue(REFLECT_TEXMAP, 0, static_cast<Texmap*>(reflect));
    EXPECT_EQ(tex->displayTexmap(), reflect);
    const SharedPtr<RaySwitcherMap> map = TexmapTest::buildMap<RaySwitcherMap>(tex.map);
    ASSERT_TRUE(map);
    const StaticArray<ColorOrMap, 4> maps = map->data().get(map->data().maps);
    for (i32 k = 0; k < 4; ++k) {
        // Entry 1 belongs to reflected rays, matching the slot named "Reflect override". The other
        // three must stay plain colours.
        EXPECT_EQ(maps[k].usesMap(), k == 1) << k;
        EXPECT_FLOAT_EQ(maps[k].color.a, 1.f);
    }
}

TEST(RaySwitchTexTest, TheViewportPrefersTheDirectMapThenGiReflectAndRefract) {
    NewMap<RaySwitchTex> tex(raySwitchTexClassDesc());
    // This is the viewport's order of preference and not the order of the entries: GI comes before
    // reflect here, while reflect is entry 1 of the built map.
    const ParamID order[] = {DIRECT_TEXMAP, GI_TEXMAP, REFLECT_TEXMAP, REFRACT_TEXMAP};
    std::vector<Texmap*> maps;
    for (const ParamID id : order) {
        maps.push_back(new TexmapTest::GreyMap());
        tex.block()->SetValue(id, 0, maps.back());
    }
    // Taking away the shown map each time shows the next one in the order.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tex->displayTexmap(), maps[i]) << i;
        // The null is cast so that the call picks the Texmap* form of SetValue; a bare nullptr
        // would fit other pointer types as well.
        tex.block()->SetValue(order[i], 0, static_cast<Texmap*>(nullptr));
    }
    EXPECT_EQ(tex->displayTexmap(), nullptr);
}

class RaySwitcherMapTest : public testing::Test {
protected:
    /// Entries 0 to 3 are maps of grey 0.1, 0.2, 0.3 and 0.4; entry 2's map is switched off (its colour 0.6).
    RaySwitcherMapTest() {
        StaticArray<ColorOrMap, 4> maps;
        for (i32 k = 0; k < 4; ++k) {
            // The greys differ so that a result identifies its entry, and the constant (0.6, 0.3,
            // 0) equals none of them. For k = 2 the map is present but disabled, so the constant
            // must answer.
            maps[k] = ColorOrMap(Rgb(0.6f, 0.3f, 0.f), makeShared<FlatMap>(0.1f * f32(k + 1)), k != 2);
        }
        map->data().set(map->data().maps, maps);
        // Prepared once after the entries are set; the tests then just evaluate.
        map->ensurePrepared();
    }
    f32 greyAt(const SettableShadeContext& context) const { return map->evalColorImpl(context, nullptr).color.r; }

    SharedPtr<RaySwitcherMap> map = makeShared<RaySwitcherMap>();
};

TEST_F(RaySwitcherMapTest, TheEntryFollowsTheRayKindTheStripeOrTheSelection) {
    struct Case {
        const char* what;
        u8 rayKind;
        bool materialEditor;
        f32 u;
        Optional<f32> selection;
        i32 entry;
    };
    const f32 nan = std::nanf("");
    // A selection wins over the editor stripe, and the stripe wins over the ray kind. A stripe is
    // the coordinate times 4, cut towards zero and wrapped to 0 to 3: 0.3 gives 1.2 and so 1, 1.0
    // gives 4 and wraps to 0, and -0.3 gives -1.2, so -1, which wraps to 3. Rounding down would
    // make that last one -2 and so entry 2. NaN has no stripe and falls back to entry 0.
    const Case cases[] = {
        {"reflected ray", 1, false, 0.f, NONE, 1},
        {"camera ray", 3, false, 0.f, NONE, 3},
        {"editor u 0.3", 0, true, 0.3f, NONE, 1},
        {"editor u 0.99", 0, true, 0.99f, NONE, 3},
        {"editor u -0.3", 1, true, -0.3f, NONE, 3},
        {"editor u NaN", 1, true, nan, NONE, 0},
        {"editor u 1.0", 1, true, 1.f, NONE, 0},
        {"selection x 0.3", 3, true, 0.9f, 0.3f, 1},
        {"selection x 1.0", 3, false, 0.f, 1.f, 0},
        {"selection x -0.25", 0, false, 0.f, -0.25f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each case, since a selection left over from an earlier one would
        // override the stripe and the ray kind.
        SettableShadeContext context;
        context.setRayKind(c.rayKind);
        context.materialEditor = c.materialEditor;
        context.channels[0].uvw = Pos(c.u, 0.f, 0.f);
        if (c.selection) {
            context.selections[0] = Dir(*c.selection, 0.f, 0.f);
        }
        EXPECT_EQ(RaySwitcherMap::kindAt(context), c.entry);
    }
}

TEST_F(RaySwitcherMapTest, AnEntryWithItsMapOffGivesItsColourAndMeanMono) {
    SettableShadeContext context;
    context.setRayKind(1);
    // Entry 1 has its map on, so colour, mono and bump all come from the map's grey, 0.1 * 2 =
    // 0.2.
    EXPECT_FLOAT_EQ(greyAt(context), 0.2f);
    EXPECT_FLOAT_EQ(map->evalMonoImpl(context, nullptr).value, 0.2f);
    EXPECT_FLOAT_EQ(map->evalBumpImpl(context, nullptr).x, 0.2f);
    context.setRayKind(2);
    EXPECT_FLOAT_EQ(greyAt(context), 0.6f);
    // Mono of a plain colour is the mean of its channels: (0.6 + 0.3 + 0) / 3 = 0.3.
    EXPECT_FLOAT_EQ(map->evalMonoImpl(context, nullptr).value, 0.9f * 0.33333334f);
    EXPECT_FLOAT_EQ(map->evalMonoImpl(context, nullptr).alpha, 1.f);
    // A constant colour has no slope, so with the map off there is no bump even though the
    // disabled map would return one.
    EXPECT_EQ(map->evalBumpImpl(context, nullptr), Dir());
}

TEST_F(RaySwitcherMapTest, KindsBeyondThreeAreOrdinaryRaysAndStripesWrapRound) {
    // The settable context only takes kinds 0 to 3; a core may report any byte, and a kind without a variant of
    // its own is an ordinary ray.
    struct CoreContext final : SettableShadeContext {
        explicit CoreContext(const u8 kind)
            : reported(kind) {}
        u8 rayKind() const override { return reported; }
        u8 reported;
    };
    // Ray kinds are not wrapped as stripes are. Wrapping would send 6 to entry 2 and 255 to entry
    // 3, but both must use entry 0.
    for (const u8 kind : {4, 6, 255}) {
        EXPECT_EQ(RaySwitcherMap::kindAt(CoreContext(kind)), 0) << int(kind);
    }
    EXPECT_EQ(RaySwitcherMap::kindAt(CoreContext(3)), 3);
    EXPECT_EQ(RaySwitcherMap::wrapKind(6), 2);
    // A plain % 4 keeps the sign in C++ and would give -1 here, an index outside the four entries.
    EXPECT_EQ(RaySwitcherMap::wrapKind(-1), 3);
    EXPECT_EQ(RaySwitcherMap::wrapKind(-4), 0);
    // Infinity cannot be converted to an integer, so it needs the same fallback as NaN.
    EXPECT_EQ(RaySwitcherMap::stripeOf(INFINITY), 0);
    // -1.3 * 4 is -5.2, cut to -5, and -5 wraps to 3.
    EXPECT_EQ(RaySwitcherMap::stripeOf(-1.3f), 3);
}

TEST_F(RaySwitcherMapTest, OnePreparedMapGivesTheSameAnswersFromManyThreads) {
    // The contexts are filled in before the threads start and just read afterwards, so the threads
    // can share them.
    std::vector<SettableShadeContext> contexts(4);
    std::vector<f32> serial;
    for (u8 k = 0; k < 4; ++k) {
        contexts[k].setRayKind(k);
        serial.push_back(greyAt(contexts[k]));
    }
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 4000; ++i) {
                // Each thread cycles through the four kinds, 1000 times each, so different entries
                // of one map are evaluated at the same moment. An entry remembered inside the map
                // between calls would show as a mismatch.
                mismatches[size_t(t)] += greyAt(contexts[size_t(i % 4)]) == serial[size_t(i % 4)] ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

} // namespace
