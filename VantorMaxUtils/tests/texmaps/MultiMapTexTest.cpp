// The multi-map: its slots and the render-core map it builds, its rollout rows, its batch loader and its viewport.

#include "TexmapFixture.h"

#include "VantorMaxUtils/BitmapTex/BitmapTex.h"
#include "VantorMaxUtils/MultiMapTex/MultiMapTex.h"

#include "tintlib/MultiMap.h"
#include "tulmarwx/DialogScript.h"

#include "../mtl/MtlFixture.h"

#include <cmath>
#include <string>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace MultiMapTexParams;
using TexmapTest::NewMap;

// The expected values are 8-bit palette entries raised to the power 2.2, so the block must hold
// linear colours and not the bytes divided by 255.
TEST(MultiMapTexTest, ANewMapHasSixPaletteSlots) {
    NewMap<MultiMapTex> tex(multiMapTexClassDesc());
    EXPECT_EQ(tex->NumSubTexmaps(), 6);
    const int palette[6][3] = {{220, 50, 57}, {227, 102, 58}, {237, 232, 115},
                               {113, 188, 64}, {57, 126, 195}, {90, 37, 119}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Point3 color = tex.block()->GetPoint3(COLORS, 0, i);
        EXPECT_NEAR(color.x, std::pow(float(palette[i][0]) / 255.f, 2.2f), 1e-6f);
        EXPECT_NEAR(color.y, std::pow(float(palette[i][1]) / 255.f, 2.2f), 1e-6f);
        EXPECT_NEAR(color.z, std::pow(float(palette[i][2]) / 255.f, 2.2f), 1e-6f);
    }
    // A literal beside the formula: 220 / 255 is 0.8627, and 0.8627 to the power 2.2 is 0.7227. An
    // error shared by the pow expression and the map's own conversion would still show here.
    EXPECT_NEAR(tex.block()->GetPoint3(COLORS, 0, 0).x, 0.7227f, 1e-4f);
    // The palette ends at index 5, so the next stored colour is black rather than a repeat of the
    // first.
    EXPECT_EQ(tex.block()->GetPoint3(COLORS, 0, 6), Point3(0.f, 0.f, 0.f));
    // Index 99 lies far beyond the six visible slots, yet its frequency is already stored as 1 and
    // asking for its map gives null.
    for (const int i : {0, 5, 99}) {
        EXPECT_FLOAT_EQ(tex.block()->GetFloat(FREQUENCY, 0, i), 1.f);
        EXPECT_EQ(tex->GetSubTexmap(i), nullptr);
    }
}

// Slot 0 keeps a plain colour, slot 1 gets a map and slot 2 gets its own frequency, so a value
// that lands in the wrong slot is noticed.
TEST(MultiMapTexTest, EveryItemBecomesASlotOfTheMap) {
    NewMap<MultiMapTex> tex(multiMapTexClassDesc());
    IParamBlock2* const b = tex.block();
    b->SetValue(ITEMS, 0, 3);
    tex->SetSubTexmap(1, new TexmapTest::GreyMap());
    b->SetValue(FREQUENCY, 0, 2.5f, 2);
    b->SetValue(MODE, 0, 9);
    b->SetValue(HUE_RANDOM, 0, 0.3f);
    // 50 tells a clamp from a scaling: divided by 100 it would arrive as 0.5, but the test expects
    // 1. The hue value 0.3 is within range and must come through unchanged.
    b->SetValue(GAMMA_RANDOM, 0, 50.f);
    b->SetValue(MIX_AMOUNT, 0, 0.125f);
    b->SetValue(SEED, 0, 77);
    b->SetValue(BLUR_MULTIPLIER, 0, 2.f);
    const SharedPtr<MultiMap> map = TexmapTest::buildMap<MultiMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    const Stack<MultiMap::MapSlot> slots = d.get(d.slots);
    // The size follows ITEMS, here 3, and not the six slots of a new map. It is asserted because
    // the lines below index up to slot 2.
    ASSERT_EQ(slots.size(), 3);
    EXPECT_FALSE(slots[0].map.map);
    EXPECT_FLOAT_EQ(slots[0].map.color.r, b->GetPoint3(COLORS, 0, 0).x);
    EXPECT_FLOAT_EQ(slots[0].map.color.a, 1.f);
    EXPECT_TRUE(slots[1].map.usesMap());
    EXPECT_FLOAT_EQ(slots[2].frequency, 2.5f);
    EXPECT_EQ(d.get(d.mode), Randomizer::Mode::MATERIAL_ID);
    // The percents arrive as stored, then the group clamps them.
    EXPECT_FLOAT_EQ(d.get(d.hueRandomization), 0.3f);
    EXPECT_FLOAT_EQ(d.get(d.gammaRandomization), 1.f);
    EXPECT_FLOAT_EQ(d.get(d.mixAmount), 0.125f);
    EXPECT_EQ(d.get(d.seed), 77);
    EXPECT_FLOAT_EQ(d.get(d.blurMultiplier), 2.f);
}

TEST(MultiMapTexTest, TheViewportShowsTheFirstSlotWithAMap) {
    NewMap<MultiMapTex> tex(multiMapTexClassDesc());
    tex.block()->SetValue(ITEMS, 0, 3);
    EXPECT_EQ(tex->displayTexmap(), nullptr);
    EXPECT_FALSE(tex->SupportTexDisplay());
    auto* const third = new TexmapTest::GreyMap();
    tex->SetSubTexmap(2, third);
    // Slot 4 holds a map but lies outside the three items, so it must not be chosen.
    tex->SetSubTexmap(4, new TexmapTest::GreyMap());
    EXPECT_EQ(tex->displayTexmap(), third);
    // Slot 2 keeps its map, but with two items just slots 0 and 1 count, so there is nothing left
    // to show.
    tex.block()->SetValue(ITEMS, 0, 2);
    EXPECT_EQ(tex->displayTexmap(), nullptr);
}

class MultiMapRolloutTest : public testing::Test {
protected:
    NewMap<MultiMapTex> tex{multiMapTexClassDesc()};
    // Declared after tex, so it is destroyed first and the rollout is gone before the block it was
    // opened on.
    std::unique_ptr<MtlTest::SingleRollout> rollout;

    void open() { rollout = std::make_unique<MtlTest::SingleRollout>(tex.block(), 5995); }
    std::wstring labelOfRow(const int control) {
        // The buffer is zeroed, so a failed read gives an empty string. Labels longer than 63
        // characters would be cut.
        wchar_t text[64] = {};
        GetWindowTextW(rollout->item(control), text, 64);
        return text;
    }
};

TEST_F(MultiMapRolloutTest, RowsFollowTheItemsAndTheNoteShowsBeyondTwentyFive) {
    struct Case {
        int items;
        bool row24;
        bool row2;
        bool note;
    };
    open();
    // Rows count from 0, so 25 items end exactly at row 24 and need no note, while 2 items show
    // rows 0 and 1 and hide row 2. The counts fall while one rollout stays open, so rows shown for
    // 30 must be hidden again.
    for (const Case c : {Case{30, true, true, true}, Case{25, true, true, false}, Case{2, false, false, false}}) {
        SCOPED_TRACE(c.items);
        tex.block()->SetValue(ITEMS, 0, c.items);
        rollout->paint();
        // Rows 24 and 2: label, colour, map, frequency edit and spinner.
        for (const int id : {5977, 5979, 5981, 6196, 6197}) {
            EXPECT_EQ(rollout->visible(id), c.row24) << id;
        }
        for (const int id : {5935, 5931, 5820, 6152, 6153}) {
            EXPECT_EQ(rollout->visible(id), c.row2) << id;
        }
        // 5948 is the label of the first row, which stays visible at each of these counts.
        EXPECT_TRUE(rollout->visible(5948));
        EXPECT_EQ(rollout->visible(MultiMapTexControls::MAXSCRIPT_NOTE), c.note);
        EXPECT_FALSE(rollout->visible(MultiMapTexControls::HIDDEN_BUTTON));
    }
}

TEST_F(MultiMapRolloutTest, TheMaterialIdModeNumbersFromOneAndDisablesTheHashControls) {
    open();
    struct Case {
        int mode;
        const wchar_t* firstLabel;
        const wchar_t* firstSlot;
        bool hashControls;
    };
    // Mode 5 keeps the two properties apart: it numbers from 0 like modes 2 and 6 but disables the
    // hash controls like mode 3. Deriving one from the other would break this case.
    for (const Case c : {Case{3, L"Color 1:", L"Color 1", false}, Case{2, L"Color 0:", L"Color 0", true},
                         Case{6, L"Color 0:", L"Color 0", true}, Case{5, L"Color 0:", L"Color 0", false}}) {
        SCOPED_TRACE(c.mode);
        tex.block()->SetValue(MODE, 0, c.mode);
        rollout->paint();
        EXPECT_EQ(labelOfRow(5948), c.firstLabel);
        EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(0).data()), c.firstSlot);
        EXPECT_EQ(rollout->enabled(MultiMapTexControls::SEED_SPINNER), c.hashControls);
        EXPECT_EQ(rollout->enabled(6149), c.hashControls);
        // 6197 is the frequency spinner of row 24. That row is hidden at the default six items,
        // but its enabled state must follow the mode all the same.
        EXPECT_EQ(rollout->enabled(6197), c.hashControls);
    }
}

class MultiMapBatchLoadTest : public testing::Test {
protected:
    Wx::ScopedDialogScript script;
    MtlTest::HostClass bitmaps{&bitmapTexClassDesc()};
    NewMap<MultiMapTex> tex{multiMapTexClassDesc()};

    static Stack<Io::Path> files(const int n) {
        Stack<Io::Path> paths;
        for (int i = 0; i < n; ++i) {
            // The index is part of the file name, so a stored path shows which chosen file ended
            // up in a slot.
            paths.push(Io::Path(String(L"/nowhere/image" + std::to_wstring(i) + L".png")));
        }
        return paths;
    }
};

TEST_F(MultiMapBatchLoadTest, ChosenFilesBecomeBitmapMapsOfTheFirstSlots) {
    struct Case {
        int files;
        int items;
    };
    // One file still leaves two items, 120 files stop at 100, and four give four. The same map is
    // used throughout, so the last case also shows the count shrinking from 100 to 4.
    for (const Case c : {Case{1, 2}, Case{120, 100}, Case{4, 4}}) {
        SCOPED_TRACE(c.files);
        // The answer has to be queued first, because the dialog is opened inside batchLoad.
        Wx::DialogScript::push(Wx::DialogAnswer::paths(files(c.files)));
        tex->batchLoad(0);
        EXPECT_EQ(tex.block()->GetInt(ITEMS), c.items);
        Texmap* const first = tex->GetSubTexmap(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ClassID(), VANTOR_BITMAP_MAP_CLASS_ID);
        EXPECT_EQ(std::wstring(first->GetName().data()), L"Subtex0");
        // For 120 files this is slot min(120, 100) - 1 = 99, which must hold image99.png; files
        // 100 to 119 get no slot.
        Texmap* const last = tex->GetSubTexmap(std::min(c.files, 100) - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(std::wstring(last->GetName().data()), L"Subtex" + std::to_wstring(std::min(c.files, 100) - 1));
        EXPECT_EQ(std::wstring(last->GetParamBlock(0)->GetStr(101)),
                  L"/nowhere/image" + std::to_wstring(std::min(c.files, 100) - 1) + L".png");
    }
    const Stack<Wx::DialogRecord> shown = Wx::DialogScript::shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].title, String(u"Select file(s)"));
}

// Both the item count and the map already in slot 0 must survive, so nothing may be cleared before
// the dialog's answer is known.
TEST_F(MultiMapBatchLoadTest, ACancelledDialogChangesNothing) {
    Texmap* const kept = new TexmapTest::GreyMap();
    tex->SetSubTexmap(0, kept);
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    tex->batchLoad(0);
    EXPECT_EQ(tex.block()->GetInt(ITEMS), 6);
    EXPECT_EQ(tex->GetSubTexmap(0), kept);
}

} // namespace
