// The user-property map: the render-core map it builds, and that map's answers without the property.

#include "TexmapFixture.h"

#include "VantorMaxShared/maps/UserPropertyMap.h"
#include "VantorMaxUtils/UserPropertyTex/UserPropertyTex.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "vantor/scene/SettableShadeContext.h"

#include <thread>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace UserPropertyTexParams;
using TexmapTest::NewMap;

// Traces one name through both steps: "  Paint " becomes "paint" in the map data, and preparation
// turns that into the key "shadLib.instUser.paint". The default colour gains an alpha of 1, while
// the mono default of 0.75 fills all four channels.
TEST(UserPropertyTexTest, TheMapTakesTheTrimmedLowerCaseNameAndTheDefaults) {
    NewMap<UserPropertyTex> tex(userPropertyTexClassDesc());
    EXPECT_EQ(tex->NumSubTexmaps(), 0);
    tex.block()->SetValue(NAME, 0, L"  Paint ");
    tex.block()->SetValue(DEFAULT_COLOR, 0, Color(0.f, 0.5f, 1.f));
    tex.block()->SetValue(DEFAULT_MONO, 0, 0.75f);
    const SharedPtr<UserPropertyMap> map = TexmapTest::buildMap<UserPropertyMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_EQ(d.get(d.name), String(u"paint"));
    EXPECT_EQ(d.get(d.defaultColor), ColorOrMap(Rgb(0.f, 0.5f, 1.f, 1.f)));
    EXPECT_EQ(d.get(d.defaultMono), ColorOrMap(Rgb(0.75f, 0.75f, 0.75f, 0.75f)));

    map->ensurePrepared();
    EXPECT_EQ(map->key(), "shadLib.instUser.paint");
    // No attributes are set on this context, so the property is not found and the evaluations
    // return the defaults.
    SettableShadeContext context;
    const RgbAlpha color = map->evalColorImpl(context, nullptr);
    EXPECT_EQ(color.color, Rgb(0.f, 0.5f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(map->evalMonoImpl(context, nullptr).value, 0.75f);
    EXPECT_EQ(map->evalBumpImpl(context, nullptr), Dir());
}

TEST(UserPropertyTexTest, ANewMapHasARedDefaultAndNoName) {
    NewMap<UserPropertyTex> tex(userPropertyTexClassDesc());
    const SharedPtr<UserPropertyMap> map = TexmapTest::buildMap<UserPropertyMap>(tex.map);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->data().get(map->data().name), String());
    EXPECT_EQ(map->data().get(map->data().defaultColor), ColorOrMap(Rgb(1.f, 0.f, 0.f, 1.f)));
}

// One map is evaluated with and without the attribute from eight threads at once, and every answer
// is compared with one taken beforehand on a single thread.
TEST(UserPropertyTexTest, OnePreparedMapGivesTheSameAnswersFromManyThreads) {
    AttributeSet attributes;
    // The key is spelled out in full and must equal the prefix plus the name set below. The stored
    // alpha is 0.2 while the expected colour has 1, so the map replaces the attribute's alpha.
    attributes.set(hashAttributeKey(std::string_view("shadLib.instUser.tint")),
                   AttributeValue::of(AttributeType::COLOR, Rgb(0.2f, 0.4f, 0.6f, 0.2f)));
    SettableShadeContext found;
    // The context holds a pointer, so the attribute set must outlive every evaluation. Both are
    // locals of the test, and the threads are joined before it returns.
    found.attributes = &attributes;
    const SettableShadeContext missing;
    SharedPtr<UserPropertyMap> map = makeShared<UserPropertyMap>();
    map->data().set(map->data().name, String(u"tint"));
    // Done once before the threads start, so that they share a map that is already prepared.
    map->ensurePrepared();
    const RgbAlpha foundColor = map->evalColorImpl(found, nullptr);
    const RgbAlpha missingColor = map->evalColorImpl(missing, nullptr);
    EXPECT_EQ(foundColor.color, Rgb(0.2f, 0.4f, 0.6f, 1.f));
    // One counter per thread, sized in advance. Each thread writes only its own element, so no
    // lock is needed.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The index t is captured by value because the loop goes on changing it; the rest is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 4000; ++i) {
                const bool ok = map->evalColorImpl(found, nullptr) == foundColor &&
                                map->evalColorImpl(missing, nullptr) == missingColor;
                mismatches[size_t(t)] += ok ? 0 : 1;
            }
        });
    }
    // The counters may be read only after all joins, and a thread still joinable at destruction
    // would terminate the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

} // namespace
