// The sky map: its block's defaults and round trip, the sun it follows (picked or searched by visibility and name),
// and the render-core sky it builds with that sun's flux and direction.

#include "BlockRollouts.h"
#include "TexmapFixture.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/Light/LightClassDesc.h"
#include "VantorMaxUtils/SkyTex/SkyTex.h"
#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunObject.h"
#include "VantorMaxUtils/SunObject/SunParams.h"

#include "tintlib/SkyMap.h"
#include "tulmar/thread/MainThread.h"

#include <thread>

namespace TexmapTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace SkyTexParams;

// Each test starts from an empty scene at time 0 and adds the suns it needs.
class SkyTexTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        GetCOREInterface()->SetTime(0, FALSE);
    }
    void TearDown() override { MaxStandIn::resetScene(); }

    /// A new sun in a node named `name`.
    INode* addSun(const wchar_t* name) {
        auto* sun = static_cast<SunObject*>(sunClassDesc().Create());
        INode* node = GetCOREInterface()->CreateObjectNode(sun);
        node->SetName(name);
        return node;
    }
    // The name lives in the block, where a search stores its result; the tests read it to see
    // whether a search ran and what it found.
    String autoSunName() { return String(sky.block()->GetStr(AUTO_SELECTED_SUN_NAME, 0)); }

    /// The test's thread plays 3ds Max's main thread.
    MainThreadBinding mainThread;
    // Declared after the binding, so the sky is created and deleted while this thread counts as
    // the main one.
    NewMap<SkyTex> sky{skyTexClassDesc()};
};

TEST_F(SkyTexTest, ANewSkyHasTheDefaultsOfAnImprovedModelWithAutomaticSun) {
    EXPECT_EQ(skyTexClassDesc().ClassID(), SKY_TEX_CLASS_ID);
    EXPECT_EQ(skyTexClassDesc().SuperClassID(), TEXMAP_CLASS_ID);
    EXPECT_EQ(MSTR(skyTexClassDesc().ClassName()), MSTR(L"VantorSky"));
    EXPECT_EQ(MSTR(skyTexClassDesc().Category()), MSTR(TEXMAP_CAT_ENV));
    IParamBlock2* pb = sky.block();
    EXPECT_EQ(pb->GetDesc()->version, int(SKY_TEX_BLOCK_VERSION));
    EXPECT_EQ(pb->GetInt(SKY_MODEL, 0), 3);
    EXPECT_FLOAT_EQ(pb->GetFloat(INTENSITY_MULTIPLIER, 0), 1.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(TURBIDITY, 0), 2.5f);
    EXPECT_FLOAT_EQ(pb->GetColor(GROUND_COLOR, 0).g, 0.2f);
    EXPECT_FLOAT_EQ(pb->GetFloat(HORIZON_BLUR, 0), 0.1f);
    EXPECT_EQ(pb->GetInt(AFFECT_GROUND, 0), 1);
    EXPECT_EQ(pb->GetInt(SUN_SELECTION_MODE, 0), 0);
    EXPECT_NEAR(pb->GetColor(NIMBFAKE_ZENITH_COLOR, 0).b, 0.5176471f, 1e-6f);
    EXPECT_NEAR(pb->GetColor(NIMBFAKE_HORIZON_COLOR, 0).r, 0.2862745f, 1e-6f);
    EXPECT_FLOAT_EQ(pb->GetFloat(NIMBFAKE_SUNSIDE_AMOUNT, 0), 0.2f);
    EXPECT_EQ(pb->GetDesc()->Rollouts().size(), 2u);
    EXPECT_EQ(pb->GetDesc()->Rollouts().at(1).rollupFlags, APPENDROLL_CLOSED);
}

// Every plain parameter is moved off its default first, because one lost in saving would otherwise
// come back at its default and look right.
TEST_F(SkyTexTest, TheBlockRoundTripsThroughASavedScene) {
    setNonDefaultValues(*sky.block());
    MtlBase* loaded = reloadBlock(skyTexClassDesc(), *sky.block());
    ASSERT_NE(loaded, nullptr);
    expectSameValues(*sky.block(), *loaded->GetParamBlock(0));
    // The reloaded map belongs to the caller and has no holder to delete it.
    loaded->DeleteThis();
}

TEST_F(SkyTexTest, TheSearchPrefersShownUnfrozenSunsThenTheClosestNameThenTheFirstName) {
    struct Sun {
        const wchar_t* name;
        bool hidden;
        bool frozen;
        bool on;
        bool renderable;
    };
    // The map is named "Sun" in each case. A hidden or frozen sun of exactly that name loses to a
    // shown, unfrozen "Sunset". "Suns", one letter away, beats "Sunset", three away. "Sux" and
    // "Sua" are equally close, so the alphabet decides, although "Sux" was added first. Suns that
    // are off or not renderable are not candidates at all, even with the exact name.
    const struct Case {
        const char* what;
        std::vector<Sun> suns;
        const char16_t* expected;
    } cases[] = {
        {"visibility before name", {{L"Sun", true, false, true, true}, {L"Sunset", false, false, true, true}}, u"Sunset"},
        {"unfrozen before name", {{L"Sun", false, true, true, true}, {L"Sunset", false, false, true, true}}, u"Sunset"},
        {"closest name", {{L"Sunset", false, false, true, true}, {L"Suns", false, false, true, true}}, u"Suns"},
        {"equal distance by name", {{L"Sux", false, false, true, true}, {L"Sua", false, false, true, true}}, u"Sua"},
        {"off or not renderable", {{L"Sun", false, false, false, true}, {L"Sun", false, false, true, false}},
         NO_SUN_FOUND_TEXT},
        {"no sun", {}, NO_SUN_FOUND_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the scene starts afresh; the sky and its block carry over, so each search has to
        // overwrite the name left by the case before.
        MaxStandIn::resetScene();
        // In automatic mode renaming runs a search too, here before the suns exist, so the result
        // checked below comes from getSun.
        sky->SetName(MSTR(L"Sun"));
        INode* expectedNode = nullptr;
        for (const Sun& s : c.suns) {
            INode* node = addSun(s.name);
            node->Hide(s.hidden);
            node->Freeze(s.frozen);
            node->SetRenderable(s.renderable);
            node->GetObjectRef()->GetParamBlock(0)->SetValue(SUN_ON, 0, s.on);
            // In the cases without a usable sun the expected text matches no node's name, so
            // expectedNode stays null and getSun must return a null pair.
            if (String(s.name) == String(c.expected)) {
                expectedNode = node;
            }
        }
        const auto [node, sun] = sky->getSun(0);
        EXPECT_EQ(node, expectedNode);
        EXPECT_EQ(sun, expectedNode ? findBaseObject(expectedNode, 0) : nullptr);
        EXPECT_EQ(autoSunName(), String(c.expected));
    }
}

// The search ranks "Found" ahead of "Picked" here, so the node returned tells whether the search
// or the pick answered.
TEST_F(SkyTexTest, AManualPickThatIsNoSunFallsBackToTheSearch) {
    sky->SetName(MSTR(L"Sky"));
    INode* found = addSun(L"Found");
    INode* picked = addSun(L"Picked");
    INode* notSun = GetCOREInterface()->CreateObjectNode(static_cast<::Object*>(lightClassDesc().Create()));
    IParamBlock2* pb = sky.block();
    // Mode 1 is the manual mode; a missing or unsuitable pick is not an error but leads to the
    // same search as mode 0.
    pb->SetValue(SUN_SELECTION_MODE, 0, 1);
    EXPECT_EQ(sky->getSun(0).first, found) << "manual mode without a pick";
    EXPECT_EQ(autoSunName(), u"Found");
    pb->SetValue(SELECTED_SUN, 0, notSun);
    // Cleared so that "Found" below can only come from a new search, not from the one before.
    pb->SetValue(AUTO_SELECTED_SUN_NAME, 0, L"");
    EXPECT_EQ(sky->getSun(0).first, found) << "a picked light is no sun";
    EXPECT_EQ(autoSunName(), u"Found");

    pb->SetValue(SELECTED_SUN, 0, picked);
    // A marker that no search would write, so it survives only if the pick was used without
    // searching.
    pb->SetValue(AUTO_SELECTED_SUN_NAME, 0, L"kept");
    EXPECT_EQ(sky->getSun(0).first, picked);
    EXPECT_EQ(autoSunName(), u"kept") << "a usable pick leaves the shown name";
}

// Nothing calls getSun here: SetName itself must run the search and store the name.
TEST_F(SkyTexTest, RenamingTheMapInAutomaticModeChoosesItsSunAtOnce) {
    addSun(L"North");
    addSun(L"South");
    sky->SetName(MSTR(L"North"));
    EXPECT_EQ(autoSunName(), u"North");
    sky->SetName(MSTR(L"South"));
    EXPECT_EQ(autoSunName(), u"South");
    // From here a rename must leave the stored name alone, although "North" would match exactly.
    sky.block()->SetValue(SUN_SELECTION_MODE, 0, 1);
    sky->SetName(MSTR(L"North"));
    EXPECT_EQ(autoSunName(), u"South") << "manual mode searches only when asked";
}

TEST_F(SkyTexTest, ASearchOnAnotherThreadLeavesTheNameToTheMainThread) {
    INode* node = addSun(L"Sun");
    std::pair<INode*, SunObject*> found;
    // Joining at once keeps the scene free of concurrent use and makes the pair readable here. The
    // worker gets its sun straight away; only the write to the block is put off.
    std::thread([&] { found = sky->getSun(0); }).join();
    EXPECT_EQ(found.first, node);
    EXPECT_EQ(autoSunName(), u"") << "not before the main thread runs its jobs";
    // Runs the waiting jobs on this thread, which the fixture has bound as the main one.
    pumpMainThread();
    EXPECT_EQ(autoSunName(), u"Sun");
}

TEST_F(SkyTexTest, TheRenderCoreSkyTakesTheBlockAndTheSunsFluxAndDirection) {
    IParamBlock2* pb = sky.block();
    pb->SetValue(INTENSITY_MULTIPLIER, 0, 2.f);
    pb->SetValue(TURBIDITY, 0, 4.f);
    pb->SetValue(GROUND_COLOR, 0, Color(0.1f, 0.2f, 0.3f));
    pb->SetValue(AFFECT_GROUND, 0, FALSE);
    pb->SetValue(SKY_MODEL, 0, 1);
    pb->SetValue(NIMBFAKE_SUNDISK_AMOUNT, 0, 0.5f);

    // Built while the scene has no sun: the block's values must arrive all the same, with zero
    // flux and a direction straight up in place of the sun's.
    SharedPtr<SkyMap> empty = buildMap<SkyMap>(sky.map);
    ASSERT_TRUE(empty);
    const SkyMap::SkyMapData& none = empty->data();
    EXPECT_FLOAT_EQ(none.get(none.multiplier), 2.f);
    EXPECT_FLOAT_EQ(none.get(none.turbidity), 4.f);
    EXPECT_FLOAT_EQ(none.get(none.groundColor).b, 0.3f);
    EXPECT_FALSE(none.get(none.skyAffectGround));
    EXPECT_EQ(none.get(none.mode), SkyMap::Model::NIMBFAKE);
    EXPECT_FLOAT_EQ(none.get(none.nimbfakeSunGlow), 0.5f);
    EXPECT_EQ(none.get(none.sunTotalFlux), Rgb(0.f, 0.f, 0.f));
    EXPECT_EQ(none.get(none.sunDirTo), Dir(0.f, 0.f, 1.f));
    EXPECT_EQ(autoSunName(), String(NO_SUN_FOUND_TEXT));

    INode* node = addSun(L"Sun");
    // Tilts the node's z axis to (0, -0.8, 0.6), so that the sun's direction differs from the (0,
    // 0, 1) used without a sun.
    Matrix3 tilted(Point3(1.f, 0.f, 0.f), Point3(0.f, 0.6f, 0.8f), Point3(0.f, -0.8f, 0.6f), Point3(0.f, 0.f, 0.f));
    node->SetNodeTM(0, tilted);
    auto* sun = static_cast<SunObject*>(findBaseObject(node, 0));
    // The last argument matches the TURBIDITY of 4 set on the block above.
    const Optional<Sun> record = sun->makeSunData(node, 0, 4.f);
    ASSERT_TRUE(record);
    const Rgb expectedFlux = SkyMap::getTotalSunFlux(*record, 1000);
    SharedPtr<SkyMap> lit = buildMap<SkyMap>(sky.map);
    const SkyMap::SkyMapData& data = lit->data();
    EXPECT_EQ(data.get(data.sunDirTo), record->get(record->dirToSun));
    for (const i32 c : {0, 1, 2}) {
        // Negative channels of the sun's flux reach the sky as 0, so the expected value is cut off
        // the same way.
        EXPECT_FLOAT_EQ(data.get(data.sunTotalFlux)[c], std::max(expectedFlux[c], 0.f));
    }
    // Without this the comparison above would also pass if both fluxes were zero.
    EXPECT_GT(data.get(data.sunTotalFlux).g, 0.f);

    // A sun picked by hand while it is off lends the sky neither flux nor direction.
    pb->SetValue(SUN_SELECTION_MODE, 0, 1);
    pb->SetValue(SELECTED_SUN, 0, node);
    sun->GetParamBlock(0)->SetValue(SUN_ON, 0, FALSE);
    SharedPtr<SkyMap> off = buildMap<SkyMap>(sky.map);
    EXPECT_EQ(off->data().get(off->data().sunTotalFlux), Rgb(0.f, 0.f, 0.f));
    EXPECT_EQ(off->data().get(off->data().sunDirTo), Dir(0.f, 0.f, 1.f));
}

TEST_F(SkyTexTest, TheRolloutsFollowTheSkyModelAndTheSelectionMode) {
    IParamBlock2* pb = sky.block();
    // Run for its side effect: with no sun in the scene it stores the text that control 16661 is
    // expected to show below.
    sky->getSun(0);
    BlockRollouts rollouts(pb);
    const struct {
        int model;
        bool turbidity;
        bool nimbfake;
    } cases[] = {{3, false, false}, {0, true, false}, {2, true, false}, {1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        pb->SetValue(SKY_MODEL, 0, c.model);
        // The controls are read after a repaint, once the block holds the new model.
        rollouts.paint();
        EXPECT_EQ(rollouts.enabled(0, 5413), c.turbidity);
        for (const int control : {5177, 5172, 5174, 5176}) {
            EXPECT_EQ(rollouts.enabled(1, control), c.nimbfake) << control;
        }
    }
    // The selection mode swaps two controls: 16661, which shows the found sun's name, is enabled
    // in automatic mode, and 16654 in manual mode.
    EXPECT_TRUE(rollouts.enabled(0, 16661));
    EXPECT_FALSE(rollouts.enabled(0, 16654));
    EXPECT_EQ(rollouts.text(0, 16661), L"No suitable sun found in the scene");
    pb->SetValue(SUN_SELECTION_MODE, 0, 1);
    rollouts.paint();
    EXPECT_FALSE(rollouts.enabled(0, 16661));
    EXPECT_TRUE(rollouts.enabled(0, 16654));
}

} // namespace
} // namespace TexmapTest
