// The ambient-occlusion map: the render-core map its block converts to, the upgrade of old blocks, the exclude
// list's caption and the sub-map slots.

#include "VantorMaxUtils/AoTex/AoTex.h"
#include "VantorMaxUtils/AoTex/AoTexDlgProc.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tintlib/AoMap.h"
#include "tulmar/core/Exception.h"

#include "OlderBlockLoad.h"

#include <gtest/gtest.h>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace AoTexParams;

/// A grey map for the sub-map slots.
class GreyMap : public Texmap {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570004, 1); }
    AColor EvalColor(ShadeContext&) override { return AColor(0.5f, 0.5f, 0.5f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    // The map has no state of its own, so a new instance is a complete copy.
    RefTargetHandle Clone(RemapDir&) override { return new GreyMap; }
};

// Gives each test a fresh map in an emptied scene. The tests write values into the map's parameter
// block and then read the result back through convert(), so they check the conversion and not just
// the stored parameters.
class AoTexTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        mMap = static_cast<AoTex*>(aoTexClassDesc().Create());
    }
    void TearDown() override {
        // The map goes before the scene is reset, because its exclude list may still name nodes of
        // that scene.
        mMap->DeleteThis();
        MaxStandIn::resetScene();
    }
    IParamBlock2* block() const { return mMap->GetParamBlock(0); }

    /// What the renderer's converter gets for the map.
    AoMap::AoMapData convert() {
        // The converter must outlive the context, which holds its address; both are needed only
        // while getMap runs.
        TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
        ConversionContext context(&converter, nullptr, {}, false);
        const SharedPtr<IMap> map = static_cast<IMapHolder*>(mMap)->getMap(0, context);
        auto* const ao = dynamic_cast<AoMap*>(map.get());
        // A fatal assertion can't be used in a function that returns a value. This one records the
        // failure, and the default data returned below lets the test go on without a null
        // dereference.
        EXPECT_NE(ao, nullptr);
        return ao ? ao->data() : AoMap::AoMapData();
    }

    AoTex* mMap = nullptr;
};

TEST_F(AoTexTest, NewMapConvertsToTheBlocksDefaults) {
    EXPECT_EQ(mMap->ClassID(), Class_ID(0x26ea4249, 0x404b4b59));
    EXPECT_EQ(aoTexClassDesc().className(), String(u"VantorAO"));
    EXPECT_EQ(std::wstring(aoTexClassDesc().Category()), std::wstring(TEXMAP_CAT_3D));
    EXPECT_EQ(std::wstring(block()->GetDesc()->int_name.data()), L"VantorAoPb");
    // Creating the entities by name shows that their classes are registered under exactly these
    // names.
    EXPECT_TRUE(Entity::create(u"Tulmar::AoMap"));
    EXPECT_TRUE(Entity::create(u"Tulmar::UvMapper"));
    EXPECT_FALSE(Entity::create(u"Tulmar::IMap")) << "an abstract class";

    const auto data = convert();
    EXPECT_EQ(data.get(data.maxSamplesCount), 12);
    EXPECT_FLOAT_EQ(data.get(data.rayDirectionality), 0.f);
    EXPECT_FLOAT_EQ(data.get(data.colorSpread), 0.f);
    EXPECT_EQ(data.get(data.normalMode), AoMap::NormalMode::OUTSIDE);
    EXPECT_EQ(data.get(data.offset), Dir(0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(data.get(data.distanceMultiplier), 100.f);
    EXPECT_EQ(data.get(data.distanceMap).color, Rgb(1.f, 1.f, 1.f));
    EXPECT_FALSE(data.get(data.distanceMap).map);
    EXPECT_EQ(data.get(data.colorOccluded).color, Rgb(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(data.get(data.colorUnoccluded).color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(data.get(data.excludeMode), AoMap::ExcludeMode::LIST);
    EXPECT_EQ(data.get(data.excludeList).nodes.size(), 0);
}

// Modes 0 and 1 both become LIST and differ in what the list holds: mode 0 gives an empty list,
// mode 1 passes on the nodes and the include flag. Modes 2 and 3 become SAME and OTHER, again with
// an empty list.
TEST_F(AoTexTest, ExcludeModesConvertToTheRenderCoresModesAndAnUnknownOneStops) {
    struct Case {
        int mode;
        bool include;
        AoMap::ExcludeMode expected;
    };
    INode* const node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    // The node stays in the block for all the cases, so an empty converted list is the work of the
    // mode and not of an empty parameter. For example, mode 0 with include set still yields no
    // nodes and include false.
    block()->Append(EXCLUDE_LIST, 1, &node);
    for (const Case c : {Case{0, true, AoMap::ExcludeMode::LIST}, Case{1, false, AoMap::ExcludeMode::LIST},
                         Case{1, true, AoMap::ExcludeMode::LIST}, Case{2, false, AoMap::ExcludeMode::SAME},
                         Case{3, false, AoMap::ExcludeMode::OTHER}}) {
        SCOPED_TRACE(c.mode);
        block()->SetValue(EXCLUDE_MODE, 0, c.mode);
        block()->SetValue(INCLUDE_MOD, 0, c.include ? 1 : 0);
        const auto data = convert();
        EXPECT_EQ(data.get(data.excludeMode), c.expected);
        const ExcludedNodes list = data.get(data.excludeList);
        EXPECT_EQ(list.nodes.size(), c.mode == 1 ? 1 : 0);
        EXPECT_EQ(list.include, c.mode == 1 && c.include);
    }

    // Mode 4 is one past the last mode that converts. It has to raise a StopException rather than
    // fall back to a neighbouring mode.
    block()->SetValue(EXCLUDE_MODE, 0, 4);
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    ConversionContext context(&converter, nullptr, {}, false);
    try {
        static_cast<IMapHolder*>(mMap)->getMap(0, context);
        // Reached only if getMap returns normally; FAIL then records the failure and leaves the
        // test. An exception of another type isn't caught here and fails the test through the
        // framework.
        FAIL() << "exclude mode 4 converted";
    } catch (const StopException& e) {
        EXPECT_EQ(e.file(), String(u"AoTex"));
    }
}

// Three kinds of out-of-range input are treated differently: normal mode 5 falls back to OUTSIDE,
// a sample count of 2000 is cut to 999, and an offset of 20 passes through unchanged.
TEST_F(AoTexTest, ValuesOutsideTheRangesAreHandledByTheNormalModeDefaultAndTheGroupsClamps) {
    block()->SetValue(NORMAL_MODE, 0, 5);
    block()->SetValue(SAMPLES_COUNT, 0, 2000);
    block()->SetValue(DIRECTION_OFFSETS, 0, Point3(20.f, 0.f, -1.f));
    auto data = convert();
    EXPECT_EQ(data.get(data.normalMode), AoMap::NormalMode::OUTSIDE);
    EXPECT_EQ(data.get(data.maxSamplesCount), 999);
    EXPECT_EQ(data.get(data.offset), Dir(20.f, 0.f, -1.f)) << "the offset is not clamped";

    // A valid mode other than the fallback shows that the conversion reads the parameter and
    // doesn't simply answer OUTSIDE.
    block()->SetValue(NORMAL_MODE, 0, 2);
    data = convert();
    EXPECT_EQ(data.get(data.normalMode), AoMap::NormalMode::BOTH);
}

TEST_F(AoTexTest, SwitchingTheDistanceMapOffKeepsItButStopsUsingIt) {
    auto* const distance = new GreyMap;
    block()->SetValue(TEXMAP_DISTANCE, 0, static_cast<Texmap*>(distance));
    block()->SetValue(TEXMAP_DISTANCE_ON, 0, 0);
    const auto data = convert();
    // The switch only clears the enabled flag. The map pointer is still handed over, so code that
    // uses the result must look at the flag as well as the pointer.
    EXPECT_TRUE(data.get(data.distanceMap).map);
    EXPECT_FALSE(data.get(data.distanceMap).enabled);
    EXPECT_EQ(data.get(data.distanceMap).color, Rgb(1.f, 1.f, 1.f));

    ASSERT_EQ(mMap->NumSubTexmaps(), 3);
    EXPECT_EQ(std::wstring(mMap->GetSubTexmapSlotName(2).data()), L"AO distance");
    // Slot 2 follows the distance switch set above, while slot 0 has a switch of its own and stays
    // on.
    EXPECT_EQ(mMap->SubTexmapOn(2), 0);
    EXPECT_EQ(mMap->SubTexmapOn(0), 1);
    EXPECT_EQ(std::wstring(mMap->GetSubTexmapSlotName(0).data()), L"Occluded color");
}

// With version 1983000 the removed parameter decides: 1 loads as 1 and 0 loads as 0. Versions
// 1983713 and 1983813 keep the stored mode 2, yet the higher 1983814 takes the removed parameter
// again. The upgrade therefore can't be reduced to a single "older than" comparison.
TEST_F(AoTexTest, OldBlocksTakeTheNormalModeFromTheRemovedParameter) {
    struct Case {
        DWORD version;
        int removedParam;
        int loadedNormalMode;
    };
    for (const Case c :
         {Case{1983713, 1, 2}, Case{1983813, 1, 2}, Case{1983000, 1, 1}, Case{1983000, 0, 0}, Case{1983814, 1, 1}}) {
        SCOPED_TRACE(c.version);
        // Describes the block as an old scene would have it. The parameter defaults play the part
        // of the saved values, so each case sets them instead of writing a file.
        ParamBlockDesc2 older(0, L"VantorAoPb", 0, nullptr, P_VERSION);
        older.SetVersion(c.version);
        older.AddParam(REMOVED_PARAM, L"removedParam", TYPE_BOOL, P_ANIMATABLE, 0).Default(c.removedParam);
        // The stored mode is 2, which the removed parameter never is in these cases, so the loaded
        // number tells which of the two was used.
        older.AddParam(NORMAL_MODE, L"normalMode", TYPE_INT, P_ANIMATABLE, 0).Default(2);
        MtlBase* const loaded = MapTest::loadWithOlderBlock(aoTexClassDesc(), older);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(NORMAL_MODE), c.loadedNormalMode);
        loaded->DeleteThis();
    }
}

TEST_F(AoTexTest, TheExcludeButtonSummarisesTheList) {
    IParamMap2* const map = CreateCPParamMap2(block(), GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5579),
                                              L"AO", 0, &aoTexDlgProc());
    ASSERT_NE(map, nullptr);
    auto caption = [&] {
        // SendMessageW returns only after the dialog has handled the paint, so the caption read
        // next reflects the current block.
        SendMessageW(map->GetHWnd(), WM_PAINT, 0, 0);
        ICustButton* const button = GetICustButton(GetDlgItem(map->GetHWnd(), 5092));
        MSTR text;
        button->GetText(text);
        // Each GetICustButton needs its release; the text has already been copied out of the
        // button.
        ReleaseICustButton(button);
        return std::wstring(text.data());
    };
    // Zero takes the plural. After one node is appended and the include flag is set, both the noun
    // and the verb must change.
    EXPECT_EQ(caption(), L"0 objects excluded...");
    INode* const node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    block()->Append(EXCLUDE_LIST, 1, &node);
    block()->SetValue(INCLUDE_MOD, 0, 1);
    EXPECT_EQ(caption(), L"1 object included...");
    // The rollout edits the map's block, so it is closed before TearDown deletes the map.
    DestroyCPParamMap2(map);
}

} // namespace
