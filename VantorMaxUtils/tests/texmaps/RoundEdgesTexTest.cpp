// The round-edges map: the round-edges map it builds, old scenes and the rollout.

#include "TexmapFixture.h"

#include "VantorMaxUtils/RoundEdgesTex/RoundEdgesTex.h"

#include "tintlib/RoundEdgesMap.h"

#include "../mtl/MtlFixture.h"

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace RoundEdgesTexParams;
using TexmapTest::NewMap;

class RoundEdgesTexTest : public testing::Test {
protected:
    // Nodes live in a scene shared by the tests, so it is cleared before a test as well as after
    // it; a leftover node could otherwise affect the next one.
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }

    static INode* node(INode* parent = nullptr) {
        INode* const made = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        if (parent) {
            parent->AttachChild(made);
        }
        return made;
    }
    // Uses EXPECT because ASSERT returns without a value and cannot be used in a function that
    // returns one. Callers must therefore check the pointer themselves before using it.
    SharedPtr<RoundEdgesMap> build() {
        SharedPtr<RoundEdgesMap> map = TexmapTest::buildMap<RoundEdgesMap>(tex.map);
        EXPECT_TRUE(map);
        return map;
    }

    NewMap<RoundEdgesTex> tex{roundEdgesTexClassDesc()};
};

TEST_F(RoundEdgesTexTest, BlockValuesReachTheMapScaledAndValidated) {
    IParamBlock2* const b = tex.block();
    // Strength 2 has to arrive as 2 / 4 = 0.5, with the overall multiplier at 4.
    b->SetValue(MAP_STRENGTH_ADDITIONAL, 0, 2.f);
    // 7 and, below, 9 are no valid choices; they must fall back to RAYTRACED and NONE instead of
    // being cast into the enums.
    b->SetValue(ALGORITHM, 0, 7);
    b->SetValue(EXCLUDE_MODE, 0, 9);
    b->SetValue(SAMPLES, 0, 33);
    b->SetValue(LEGACY, 0, 1);
    b->SetValue(RADIUS, 0, 2.5f);
    b->SetValue(MAP_RADIUS, 0, static_cast<Texmap*>(new TexmapTest::GreyMap()));
    b->SetValue(MAP_ON_RADIUS, 0, 0);
    const SharedPtr<RoundEdgesMap> map = build();
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_FLOAT_EQ(d.get(d.additionalBumpStrength), 0.5f);
    EXPECT_FLOAT_EQ(d.get(d.overallBumpMultiplier), 4.f);
    EXPECT_EQ(d.get(d.algorithm), RoundEdgesMap::Algorithm::RAYTRACED);
    EXPECT_EQ(d.get(d.excludeMode), RoundEdgesMap::ExcludeMode::NONE);
    EXPECT_EQ(d.get(d.samplesCount), 33);
    EXPECT_TRUE(d.get(d.legacyMode));
    EXPECT_FLOAT_EQ(d.get(d.radius), 2.5f);
    const ColorOrMap radius = d.get(d.radiusMultiplier);
    // The constant is white, so with the radius map switched off the multiplier is 1 and the
    // radius stays 2.5.
    EXPECT_EQ(radius.color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_TRUE(radius.map);
    EXPECT_FALSE(radius.enabled);
    EXPECT_EQ(d.get(d.additionalBump).color, Rgb(1.f, 1.f, 1.f, 1.f));
    ASSERT_EQ(tex->NumSubTexmaps(), 2);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(0).data()), L"Additional bump");
}

TEST_F(RoundEdgesTexTest, AListedGroupHeadSendsItsMembersAndTheirChildren) {
    INode* const head = node();
    head->SetGroupHead(TRUE);
    INode* const member = node(head);
    member->SetGroupMember(TRUE);
    // Not marked as a group member itself; it is sent because it hangs below one.
    INode* const child = node(member);
    // An unrelated node that must stay out of the list, which shows that the walk begins at the
    // listed head and not at the scene root.
    node();
    INode* listed[] = {head};
    tex.block()->Append(EXCLUDE_LIST, 1, listed);
    tex.block()->SetValue(INCLUDE_MOD, 0, 1);
    const SharedPtr<RoundEdgesMap> map = build();
    ASSERT_TRUE(map);
    const ExcludedNodes list = map->data().get(map->data().excludeList);
    EXPECT_TRUE(list.include);
    // The order is compared too: a parent comes before its children.
    const Stack<OpaqueHandle> expected = {OpaqueHandle::of(head), OpaqueHandle::of(member), OpaqueHandle::of(child)};
    EXPECT_EQ(list.nodes, expected);
}

TEST_F(RoundEdgesTexTest, OlderScenesGetTheAlgorithmTheyRenderedWith) {
    struct Case {
        DWORD version;
        int saved;
        int loaded;
    };
    // Versions 1983714 to 1983815 load as algorithm 1 and those outside as 0, with both edges of
    // the range tested. 1983714 is saved with 0 and loads as 1, so there the version decides and
    // not the saved value.
    const Case cases[] = {{1983712, 1, 0}, {1983713, 1, 0}, {1983714, 0, 1}, {1983715, 1, 1},
                          {1983815, 1, 1}, {0, 1, 0},       {1983000, 1, 0}, {1983816, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Version 0 stands for a block saved without a version, so the flag is left out as well.
        ParamBlockDesc2 older(0, L"RoundEdgesTex", 0, nullptr, c.version != 0 ? P_VERSION : 0);
        older.SetVersion(c.version);
        older.AddParam(ALGORITHM, L"algorithm", TYPE_INT, P_ANIMATABLE, 0).Default(c.saved);
        // Saved as 1 in each case, to show that the conversion changes the algorithm and leaves
        // this setting alone.
        older.AddParam(LEGACY, L"legacy", TYPE_BOOL, P_ANIMATABLE, 0).Default(1);
        IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
        MtlBase* const loaded = TexmapTest::reloadBlock(roundEdgesTexClassDesc(), *saved);
        // Deleted before the checks, so the loaded map has to hold values of its own.
        saved->DeleteThis();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(ALGORITHM), c.loaded);
        EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(LEGACY), 1);
        loaded->DeleteThis();
    }
}

TEST_F(RoundEdgesTexTest, FastModeDisablesThePreciseControlsButTheMapKeepsTheStoredValues) {
    tex.block()->SetValue(EXCLUDE_MODE, 0, 2);
    tex.block()->SetValue(SAMPLES, 0, 20);
    MtlTest::SingleRollout rollout(tex.block(), 6325);
    for (const int id : {6884, 6885, 6887, 6881, 6882, 6886, 6888, 6889}) {
        EXPECT_TRUE(rollout.enabled(id)) << id;
    }
    EXPECT_EQ(std::wstring(rollout.buttonText(6888).data()), L"0 objects excluded...");
    // Starts a pick that is still running when the algorithm changes, so that the switch has
    // something to end.
    ASSERT_TRUE(MaxStandIn::clickButton(rollout.item(6889)));
    ASSERT_NE(MaxStandIn::currentPickMode(), nullptr);
    // 1 is the fast algorithm, GEOMETRY in the built map. It disables the eight controls, but the
    // button text must still follow the list.
    tex.block()->SetValue(ALGORITHM, 0, 1);
    INode* listed[] = {node()};
    tex.block()->Append(EXCLUDE_LIST, 1, listed);
    rollout.paint();
    for (const int id : {6884, 6885, 6887, 6881, 6882, 6886, 6888, 6889}) {
        EXPECT_FALSE(rollout.enabled(id)) << id;
    }
    EXPECT_EQ(MaxStandIn::currentPickMode(), nullptr) << "Fast ends picking";
    EXPECT_EQ(std::wstring(rollout.buttonText(6888).data()), L"1 object excluded...");
    tex.block()->SetValue(INCLUDE_MOD, 0, 1);
    tex.block()->SetValue(MAP_ON_ADDITIONAL, 0, 0);
    rollout.paint();
    EXPECT_EQ(std::wstring(rollout.buttonText(6888).data()), L"1 object included...");
    EXPECT_FALSE(rollout.enabled(6313));
    EXPECT_FALSE(rollout.enabled(6309));

    // Disabled controls do not reset their parameters: the samples, exclude mode and list set
    // above reach the map under GEOMETRY too, so switching back loses nothing.
    const SharedPtr<RoundEdgesMap> map = build();
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_EQ(d.get(d.algorithm), RoundEdgesMap::Algorithm::GEOMETRY);
    EXPECT_EQ(d.get(d.samplesCount), 20);
    EXPECT_EQ(d.get(d.excludeMode), RoundEdgesMap::ExcludeMode::LIST);
    EXPECT_EQ(d.get(d.excludeList).nodes.size(), 1);
}

} // namespace
