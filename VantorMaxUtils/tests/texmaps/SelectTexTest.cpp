// The select map: the select map it builds, its slots and viewport, and the rollout's rows.

#include "TexmapFixture.h"

#include "VantorMaxUtils/SelectTex/SelectMap.h"
#include "VantorMaxUtils/SelectTex/SelectTex.h"

#include "vantor/scene/SettableShadeContext.h"

#include "../mtl/MtlFixture.h"

#include <thread>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace SelectTexParams;
using TexmapTest::NewMap;

// Selections outside the list are pulled to its nearest end when the map is built: with 3 entries
// 7 becomes 2 and -2 becomes 0, while 1 of 4 passes unchanged. A count of 0 still gives a list of
// one entry with index 0, so the index points at an entry in each case. The block goes on holding
// the raw number.
TEST(SelectTexTest, TheSelectionIsClampedForTheMapAndTheBlockKeepsIt) {
    struct Case {
        int count;
        int selected;
        i32 index;
    };
    for (const Case c : {Case{3, 7, 2}, Case{3, -2, 0}, Case{4, 1, 1}, Case{0, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " selected " << c.selected);
        NewMap<SelectTex> tex(selectTexClassDesc());
        tex.block()->SetValue(MAP_COUNT, 0, c.count);
        tex.block()->SetValue(SELECTED, 0, c.selected);
        const SharedPtr<SelectMap> map = TexmapTest::buildMap<SelectMap>(tex.map);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->data().get(map->data().index), c.index);
        EXPECT_EQ(map->data().get(map->data().inputMaps).size(), std::max(c.count, 1));
        EXPECT_EQ(tex.block()->GetInt(SELECTED), c.selected);
    }
}

// Slot 1 is left empty and slot 3 lies just past the count of 3, so the list must keep a gap at 1
// and end at 2.
TEST(SelectTexTest, EveryCountedEntryIsConvertedAndTheSelectedOnePassesThrough) {
    NewMap<SelectTex> tex(selectTexClassDesc());
    tex.block()->SetValue(MAP_COUNT, 0, 3);
    tex.block()->SetValue(SELECTED, 0, 2);
    tex->SetSubTexmap(0, new TexmapTest::GreyMap(0.25f));
    tex->SetSubTexmap(2, new TexmapTest::GreyMap(0.75f));
    tex->SetSubTexmap(3, new TexmapTest::GreyMap(0.5f));
    const SharedPtr<SelectMap> map = TexmapTest::buildMap<SelectMap>(tex.map);
    ASSERT_TRUE(map);
    const Stack<ColorOrMap> inputs = map->data().get(map->data().inputMaps);
    ASSERT_EQ(inputs.size(), 3);
    EXPECT_TRUE(inputs[0].usesMap());
    EXPECT_FALSE(inputs[1].map);
    EXPECT_TRUE(inputs[2].usesMap());
    EXPECT_EQ(tex->displayTexmap(), tex->GetSubTexmap(2));
    EXPECT_EQ(tex->NumSubTexmaps(), 3);
}

// The selection rests on a default count of at least 2, since with a single entry it would be
// clamped to the grey map in slot 0. That map is there so that a wrong fall-back to the first
// entry would show as grey.
TEST(SelectTexTest, AnEmptySelectedEntryIsOpaqueBlack) {
    NewMap<SelectTex> tex(selectTexClassDesc());
    tex.block()->SetValue(SELECTED, 0, 1);
    tex->SetSubTexmap(0, new TexmapTest::GreyMap());
    const SharedPtr<SelectMap> map = TexmapTest::buildMap<SelectMap>(tex.map);
    ASSERT_TRUE(map);
    // The evaluators are called directly below, so the map is prepared by hand first.
    map->ensurePrepared();
    const SettableShadeContext context;
    const RgbAlpha color = map->evalColorImpl(context, nullptr);
    EXPECT_EQ(color.color.r + color.color.g + color.color.b, 0.f);
    EXPECT_FLOAT_EQ(color.alpha, 1.f);
    EXPECT_EQ(map->evalMonoImpl(context, nullptr).value, 0.f);
    EXPECT_FLOAT_EQ(map->evalMonoImpl(context, nullptr).alpha, 1.f);
    EXPECT_EQ(map->evalBumpImpl(context, nullptr), Dir());
    EXPECT_EQ(tex->displayTexmap(), nullptr);
    EXPECT_FALSE(tex->SupportTexDisplay());
}

TEST(SelectTexTest, SlotNamesMarkTheSelectedEntry) {
    NewMap<SelectTex> tex(selectTexClassDesc());
    tex.block()->SetValue(MAP_COUNT, 0, 3);
    tex.block()->SetValue(SELECTED, 0, 1);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(0).data()), L"Map 0");
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(1).data()), L"Map 1 (selected)");
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(2).data()), L"Map 2");
    EXPECT_EQ(tex->SubTexmapOn(2), 1);
}

TEST(SelectTexTest, MapsBuiltFromManyThreadsAtOnceLeaveTheBlockAlone) {
    NewMap<SelectTex> tex(selectTexClassDesc());
    tex.block()->SetValue(MAP_COUNT, 0, 3);
    tex.block()->SetValue(SELECTED, 0, 7);
    // Sized before the threads start, so each thread writes an element of its own and no lock is
    // needed. The -1 stays where no map was built.
    std::vector<i32> indices(8, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const SharedPtr<SelectMap> map = TexmapTest::buildMap<SelectMap>(tex.map);
            indices[size_t(t)] = map ? map->data().get(map->data().index) : -1;
        });
    }
    // The joins come before the indices are read, and a thread still joinable at its destruction
    // would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(indices, std::vector<i32>(8, 2));
    EXPECT_EQ(tex.block()->GetInt(SELECTED), 7);
}

TEST(SelectTexTest, TheRolloutShowsTwentyFiveRowsAndTheNoteBeyond) {
    NewMap<SelectTex> tex(selectTexClassDesc());
    tex.block()->SetValue(MAP_COUNT, 0, 30);
    MtlTest::SingleRollout rollout(tex.block(), 16423);
    // The rows use three runs of 25 consecutive ids: 16432 to 16456, 16458 to 16482 and 16483 to
    // 16507. The first and last of each run are checked, and 16457, one past the first run, must
    // stay hidden.
    for (const int id : {16432, 16458, 16483, 16456, 16482, 16507}) {
        EXPECT_TRUE(rollout.visible(id)) << id;
    }
    EXPECT_TRUE(rollout.visible(16508));
    EXPECT_FALSE(rollout.visible(16457));
    tex.block()->SetValue(MAP_COUNT, 0, 2);
    // With a count of 2, row 1 (16433) stays while row 2 (16434, and 16460 in the second run)
    // goes, along with the note 16508.
    rollout.paint();
    EXPECT_TRUE(rollout.visible(16433));
    EXPECT_FALSE(rollout.visible(16434));
    EXPECT_FALSE(rollout.visible(16460));
    EXPECT_FALSE(rollout.visible(16508));
}

} // namespace
