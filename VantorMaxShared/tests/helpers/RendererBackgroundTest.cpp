/*
 * Checks how the renderer's background settings are read as a list of colour and map pairs, and
 * how a map is stored back. The "bg.source" mode decides where both operations go: 0 uses the
 * host's environment, 1 the block's own colour and main map, 2 the indexed lists. Tests build a
 * block with one mode, fill the matching values and compare what the reader returns. Reader and
 * setter must agree on the mode, so several tests store a map with one and look for it with the
 * other.
 */
#include "VantorMaxShared/RendererBackground.h"

#include "HelpersFixture.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
namespace P = BackgroundParams;

namespace {

/// A map that evaluates to one colour.
class FlatMap : public Texmap {
public:
    AColor EvalColor(ShadeContext&) override { return AColor(1.f, 1.f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    Class_ID ClassID() override { return Class_ID(0xf1a7, 1); }
    RefTargetHandle Clone(RemapDir&) override { return new FlatMap(); }
};

class RendererBackgroundTest : public HelpersTest::SceneFixture {
protected:
    /// The renderer's background parameters; `ranged` gives "bg.source" its range 0..2.
    IParamBlock2* rendererBlock(const int mode, const bool ranged = true) {
        // The default of 1 matters: a stored value outside the range falls back to it.
        ParamDef& source = settings.desc().AddParam(P::SOURCE, L"bg.source", TYPE_INT, 0, 0).Default(1);
        if (ranged) {
            source.Range(0, 2);
        }
        settings.desc().AddParam(P::COLOR, L"bg.color", TYPE_RGBA, 0, 0).Default(Color(0.1f, 0.2f, 0.3f));
        settings.desc().AddParam(P::TEXMAP_USE_MAIN, L"bg.texmapUseMain", TYPE_BOOL, 0, 0).Default(0);
        settings.desc().AddParam(P::TEXMAP, L"bg.texmap", TYPE_TEXMAP, 0, 0);
        settings.desc().AddParam(P::MAP_COUNT, L"bg.mapCount", TYPE_INT, 0, 0).Default(0);
        // Two slots here and in the colour list, so that a map count of 2 is covered by both.
        settings.desc().AddParam(P::TEXMAP_LIST, L"bg.texmapList", TYPE_TEXMAP_TAB, 0, 0).TableSize(2);
        settings.desc().AddParam(P::COLOR_LIST, L"bg.colorList", TYPE_RGBA_TAB, 0, 0).TableSize(2);
        IParamBlock2* block = settings.block();
        block->SetValue(P::SOURCE, 0, mode);
        return block;
    }
    ~RendererBackgroundTest() override {
        // Maps the scene held may be gone already.
        for (const AnimHandle handle : maps) {
            // The lookup gives null for an object that has been deleted, whereas a stored pointer
            // would dangle and could be deleted twice.
            if (Animatable* map = Animatable::GetAnimByHandle(handle)) {
                map->DeleteThis();
            }
        }
    }
    Texmap* newMap() {
        auto* map = new FlatMap();
        maps.push_back(Animatable::GetHandleByAnim(map));
        return map;
    }

    HelpersTest::TestBlock settings;
    std::vector<AnimHandle> maps;
};

} // namespace

TEST_F(RendererBackgroundTest, ModeZeroIsTheHostEnvironmentWithTransparentColour) {
    IParamBlock2* block = rendererBlock(0);
    Interface* ip = GetCOREInterface();
    ip->SetBackGround(0, Point3(0.5f, 0.25f, 1.f));
    Texmap* environment = newMap();
    ip->SetEnvironmentMap(environment);
    // The map is set but switched off, so the first read must return no map.
    ip->SetUseEnvironmentMap(FALSE);
    Stack<BackgroundSource> sources = readRendererBackground(block, 0);
    ASSERT_EQ(sources.size(), 1);
    // Alpha is 0 for the host's colour and 1 for the colours taken from the block in modes 1 and
    // 2.
    EXPECT_EQ(sources[0].color, AColor(0.5f, 0.25f, 1.f, 0.f));
    EXPECT_EQ(sources[0].map, nullptr);
    ip->SetUseEnvironmentMap(TRUE);
    sources = readRendererBackground(block, 0);
    EXPECT_EQ(sources[0].map, environment);
    // Takes the map off the host before the fixture's destructor deletes it.
    ip->SetEnvironmentMap(nullptr);
}

TEST_F(RendererBackgroundTest, ModeOneIsTheOwnColourWithTheMainMapWhenSwitchedOn) {
    IParamBlock2* block = rendererBlock(1);
    Texmap* main = newMap();
    block->SetValue(P::TEXMAP, 0, main);
    Stack<BackgroundSource> sources = readRendererBackground(block, 0);
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].color, AColor(0.1f, 0.2f, 0.3f, 1.f));
    // The map is already stored, but its switch still has the default 0, so it does not show up
    // yet.
    EXPECT_EQ(sources[0].map, nullptr);
    block->SetValue(P::TEXMAP_USE_MAIN, 0, 1);
    EXPECT_EQ(readRendererBackground(block, 0)[0].map, main);
}

TEST_F(RendererBackgroundTest, ModeTwoListsOneSourcePerEntry) {
    IParamBlock2* block = rendererBlock(2);
    EXPECT_EQ(readRendererBackground(block, 0).size(), 0); // bg.mapCount 0
    Texmap* second = newMap();
    // This count sets the number of sources, not the table size: with a count of 0 the read above
    // was empty although both tables have two slots.
    block->SetValue(P::MAP_COUNT, 0, 2);
    block->SetValue(P::COLOR_LIST, 0, Color(1.f, 0.f, 0.f), 0);
    block->SetValue(P::COLOR_LIST, 0, Color(0.f, 1.f, 0.f), 1);
    // Only slot 1 gets a map. Source 0 must then have none, which shows that colours and maps are
    // paired by index.
    block->SetValue(P::TEXMAP_LIST, 0, second, 1);
    const Stack<BackgroundSource> sources = readRendererBackground(block, 0);
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0].color, AColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(sources[0].map, nullptr);
    EXPECT_EQ(sources[1].color, AColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(sources[1].map, second);
}

TEST_F(RendererBackgroundTest, AStoredModeOutsideTheRangeActsAsTheDefault) {
    IParamBlock2* block = rendererBlock(7);
    const Stack<BackgroundSource> sources = readRendererBackground(block, 0);
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].color, AColor(0.1f, 0.2f, 0.3f, 1.f)); // mode 1, the default
    Texmap* map = newMap();
    // The setter has to fall back to mode 1 just as the reader does, or the map would land where
    // it is not read.
    EXPECT_TRUE(setRendererBackgroundMap(block, map, 0, 0));
    EXPECT_EQ(block->GetReferenceTarget(P::TEXMAP), map);
}

TEST_F(RendererBackgroundTest, AModeOfNoSourceIsABrokenInvariant) {
    // Without a declared range there is no fallback to the default, so mode 5 reaches the code
    // that chooses the source.
    IParamBlock2* block = rendererBlock(5, false);
    const auto expectStop = [](const auto& call, const i32 line) {
        try {
            call();
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "mode 5 was accepted";
        } catch (const StopException& e) {
            EXPECT_EQ(e.file(), String(u"SharedMaxUtils"));
            EXPECT_EQ(e.line(), line);
        }
    };
    expectStop([&] { readRendererBackground(block, 0); }, 1421);
    // The null map makes no difference, as the mode alone stops the call. The two line values tell
    // the setter's stop from the reader's.
    expectStop([&] { setRendererBackgroundMap(block, nullptr, 0, 0); }, 1383);
}

TEST_F(RendererBackgroundTest, SettingTheMapGoesWhereTheModeReads) {
    Interface* ip = GetCOREInterface();
    IParamBlock2* block = rendererBlock(0);
    Texmap* sky = newMap();
    // Switched off first, so that the check below proves the setter turns it on.
    ip->SetUseEnvironmentMap(FALSE);
    EXPECT_TRUE(setRendererBackgroundMap(block, sky, 0, 0));
    EXPECT_TRUE(ip->GetUseEnvironmentMap());
    EXPECT_EQ(readRendererBackground(block, 0)[0].map, sky);

    Texmap* main = newMap();
    block->SetValue(P::SOURCE, 0, 1);
    EXPECT_TRUE(setRendererBackgroundMap(block, main, 0, 0));
    // This switch defaults to 0, so the setter must have turned it on; otherwise the stored map
    // would be ignored when read.
    EXPECT_EQ(block->GetInt(P::TEXMAP_USE_MAIN), 1);
    EXPECT_EQ(readRendererBackground(block, 0)[0].map, main);

    Texmap* listed = newMap();
    block->SetValue(P::SOURCE, 0, 2);
    block->SetValue(P::MAP_COUNT, 0, 2);
    // The index applies to the list mode: 1 stores into the second slot, which is then read back
    // as source 1.
    EXPECT_TRUE(setRendererBackgroundMap(block, listed, 1, 0));
    EXPECT_EQ(readRendererBackground(block, 0)[1].map, listed);
    // An index outside the list stores nothing and says so.
    EXPECT_FALSE(setRendererBackgroundMap(block, listed, 5, 0));
}
