// Loading the physical material: the post-load upgrade by saved version.

#include "MtlFixture.h"

#include "maxsdk/Persist.h"

#include "tulmar/core/DebugLogger.h"

#include <functional>

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::MtlParam;

// Runs saved materials through the upgrade. load() leaves the fixture's material as the source and
// returns a second one, also owned by the fixture, so a test can load the same source under
// several versions.
class MtlUpgradeTest : public MtlFixture {
protected:
    /// The material saved with block version `version` and loaded into a new one.
    Tulmar::Vantor::Mtl* load(const DWORD version) { return reloadAs(mtl, make(), version); }
};

// One saved state and what must come out of it. `before` fills the block to be saved and may be
// empty; `check` sees the loaded block and has to be present.
struct UpgradeCase {
    const char* name;
    DWORD version;
    std::function<void(IParamBlock2*, MtlUpgradeTest&)> before;
    std::function<void(IParamBlock2*)> check;
};

TEST_F(MtlUpgradeTest, RewritesParametersBySavedVersion) {
    // The two maps differ in Class_ID, which decides whether an old bump amount is rescaled.
    Texmap* bitmap = map();
    Texmap* normal = map(NORMAL_MAP_CLASS_ID);
    // The versions sit on both sides of the steps in the upgrade. For example, pbrMode ends up off
    // for 1983719 but on for 1983720, and opacityCutout is cleared for 1983721 but kept for
    // 1983723.
    const std::vector<UpgradeCase> cases = {
        {"current version", 1983724,
         [](IParamBlock2* p, auto&) {
             // These values differ from what the upgrade writes for older versions (cutout off,
             // propagation 0 or 3), so an unwanted rewrite would show.
             p->SetValue(pbrMode, 0, FALSE);
             p->SetValue(opacityCutout, 0, TRUE);
             p->SetValue(renderElementPropagation, 0, 2);
         },
         [](IParamBlock2* p) {
             EXPECT_EQ(p->GetInt(pbrMode), FALSE);
             EXPECT_EQ(p->GetInt(opacityCutout), TRUE);
             EXPECT_EQ(p->GetInt(renderElementPropagation), 2);
         }},
        {"top of the current window", 1983824, [](IParamBlock2* p, auto&) { p->SetValue(opacityCutout, 0, TRUE); },
         [](IParamBlock2* p) { EXPECT_EQ(p->GetInt(opacityCutout), TRUE); }},
        {"1983723, 314 false", 1983723,
         [](IParamBlock2* p, auto&) {
             // The old switch is turned into a mode: false becomes propagation 3, and true, in the
             // next case, becomes 0.
             p->SetValue(propagateNever, 0, FALSE);
             p->SetValue(opacityCutout, 0, TRUE);
             p->SetValue(texmapOnDiffuse, 0, FALSE);
         },
         [](IParamBlock2* p) {
             EXPECT_EQ(p->GetInt(renderElementPropagation), 3);
             EXPECT_EQ(p->GetInt(pbrMode), TRUE);
             EXPECT_EQ(p->GetInt(opacityCutout), TRUE);
             EXPECT_EQ(p->GetInt(texmapOnDiffuse), FALSE);
         }},
        {"1983723, 314 true", 1983723, [](IParamBlock2* p, auto&) { p->SetValue(propagateNever, 0, TRUE); },
         [](IParamBlock2* p) { EXPECT_EQ(p->GetInt(renderElementPropagation), 0); }},
        {"1983721", 1983721,
         [](IParamBlock2* p, auto&) {
             p->SetValue(opacityCutout, 0, TRUE);
             p->SetValue(pbrMode, 0, TRUE);
         },
         [](IParamBlock2* p) {
             EXPECT_EQ(p->GetInt(opacityCutout), FALSE);
             EXPECT_EQ(p->GetInt(pbrMode), TRUE);
             EXPECT_EQ(p->GetInt(renderElementPropagation), 3);
         }},
        {"1983719", 1983719, {}, [](IParamBlock2* p) { EXPECT_EQ(p->GetInt(pbrMode), FALSE); }},
        {"1983720", 1983720, {}, [](IParamBlock2* p) { EXPECT_EQ(p->GetInt(pbrMode), TRUE); }},
        {"1983714 with a bitmap bump", 1983714,
         [bitmap](IParamBlock2* p, auto&) {
             p->SetValue(texmapBump, 0, bitmap);
             p->SetValue(mapamountBump, 0, 0.5f);
         },
         [](IParamBlock2* p) {
             // An old bitmap bump counts four times: 0.5 × 4 = 2. With the normal map, or with no
             // bump map, the amount stays 0.5.
             EXPECT_FLOAT_EQ(p->GetFloat(mapamountBump), 2.f);
             EXPECT_EQ(p->GetInt(displacementWaterLevelOn), TRUE);
         }},
        {"1983714 with the normal map", 1983714,
         [normal](IParamBlock2* p, auto&) {
             p->SetValue(texmapBump, 0, normal);
             p->SetValue(mapamountBump, 0, 0.5f);
         },
         [](IParamBlock2* p) { EXPECT_FLOAT_EQ(p->GetFloat(mapamountBump), 0.5f); }},
        {"1983714 without a bump map", 1983714, [](IParamBlock2* p, auto&) { p->SetValue(mapamountBump, 0, 0.5f); },
         [](IParamBlock2* p) { EXPECT_FLOAT_EQ(p->GetFloat(mapamountBump), 0.5f); }},
        {"1983713 without a diffuse map", 1983713,
         [](IParamBlock2* p, auto&) {
             p->SetValue(texmapOnDiffuse, 0, FALSE);
             p->SetValue(bsdf, 0, 1);
         },
         [](IParamBlock2* p) {
             // With no diffuse map the stored switch is turned on again; with a map in the slot,
             // the saved FALSE is kept. The saved bsdf 1 is renumbered to 3.
             EXPECT_EQ(p->GetInt(texmapOnDiffuse), TRUE);
             EXPECT_EQ(p->GetInt(bsdf), 3);
         }},
        {"1983713 with a diffuse map", 1983713,
         [bitmap](IParamBlock2* p, auto&) {
             p->SetValue(texmapDiffuse, 0, bitmap);
             p->SetValue(texmapOnDiffuse, 0, FALSE);
         },
         [](IParamBlock2* p) { EXPECT_EQ(p->GetInt(texmapOnDiffuse), FALSE); }},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new material. Both members are replaced, because load() saves
        // whatever `mtl` points to.
        mtl = make();
        pb = mtl->GetParamBlock(0);
        // Calling an empty std::function would throw; such a case saves the default values.
        if (c.before) {
            c.before(pb, *this);
        }
        c.check(load(c.version)->GetParamBlock(0));
    }
}

TEST_F(MtlUpgradeTest, AVeryOldBlockTurnsItsRoundedEdgesIntoARoundEdgesMap) {
    // The upgrade can create the round-edges map only while its class is in the host's directory.
    // This object keeps it there for both loads and removes it at the end of the test.
    HostClass roundEdges(roundEdgesDesc());
    Texmap* bump = map();
    Texmap* radiusMap = map();
    // The removed parameters still exist in the block as placeholders, so an old scene's values
    // can be set here and saved.
    pb->SetValue(removedRoundEdgesRadius, 0, 0.5f);
    pb->SetValue(removedRoundEdgesSamples, 0, 6);
    pb->SetValue(removedRoundEdgesRadiusMap, 0, radiusMap);
    pb->SetValue(removedRoundEdgesRadiusMapOn, 0, TRUE);
    pb->SetValue(texmapBump, 0, bump);
    pb->SetValue(texmapOnBump, 0, FALSE);
    pb->SetValue(mapamountBump, 0, 0.3f);
    pb->SetValue(absorptionDistance, 0, 2.f);
    // 1983711 is below the known versions and 1983825 is one above the top of the current window,
    // 1983824. Both must take the path for very old blocks. Loading does not alter the source, so
    // both passes start from the same values.
    for (const DWORD version : {1983711u, 1983825u}) {
        SCOPED_TRACE(version);
        IParamBlock2* loaded = load(version)->GetParamBlock(0);
        Texmap* made = nullptr;
        Interval valid;
        loaded->GetValue(texmapBump, 0, made, valid);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassID(), ROUND_EDGES_CLASS_ID);
        // The old switch and amount move into the new map, so the material's own bump becomes
        // neutral: on, with amount 1. Otherwise they would apply twice.
        EXPECT_EQ(loaded->GetInt(texmapOnBump), TRUE);
        EXPECT_FLOAT_EQ(loaded->GetFloat(mapamountBump), 1.f);
        // The distance is rescaled as well: 2 × 1.442695 = 2.88539.
        EXPECT_FLOAT_EQ(loaded->GetFloat(absorptionDistance), 2.f * 1.442695f);
        EXPECT_EQ(loaded->GetInt(pbrMode), FALSE);
        IParamBlock2* re = made->GetParamBlock(0);
        EXPECT_FLOAT_EQ(re->GetFloat(600), 0.5f);
        EXPECT_EQ(re->GetInt(601), 6);
        EXPECT_EQ(re->GetReferenceTarget(602), radiusMap);
        EXPECT_EQ(re->GetInt(603), TRUE);
        // The former bump map is not lost; it becomes the input of the round-edges map, together
        // with its switch, which was off.
        EXPECT_EQ(re->GetReferenceTarget(604), bump);
        EXPECT_EQ(re->GetInt(605), FALSE);
        // 0.3 × 4 = 1.2.
        EXPECT_FLOAT_EQ(re->GetFloat(606), 1.2f) << "the old amount, four times as a bitmap bump of its age";
    }
}

TEST_F(MtlUpgradeTest, WithoutTheRoundEdgesClassTheBumpStaysAsLoaded) {
    Texmap* bump = map();
    // A radius gives the upgrade something to convert, but this test does not register the class
    // needed to create the map.
    pb->SetValue(removedRoundEdgesRadius, 0, 0.5f);
    pb->SetValue(texmapBump, 0, bump);
    pb->SetValue(texmapOnBump, 0, FALSE);
    pb->SetValue(mapamountBump, 0, 0.25f);
    IParamBlock2* loaded = load(1983718)->GetParamBlock(0);
    // The bump must stay complete: map, switch and amount as saved, without the neutral values
    // that go with a converted bump. Version 1983718 is also past the fourfold rescaling, so 0.25
    // is not turned into 1.
    EXPECT_EQ(loaded->GetReferenceTarget(texmapBump), bump);
    EXPECT_EQ(loaded->GetInt(texmapOnBump), FALSE);
    EXPECT_FLOAT_EQ(loaded->GetFloat(mapamountBump), 0.25f);
}

TEST_F(MtlUpgradeTest, ABlockWithoutItsLoadInformationIsLeftAlone) {
    // The cutout serves as a probe, since the upgrade clears it for older versions such as
    // 1983721.
    pb->SetValue(opacityCutout, 0, TRUE);
    MaxStandIn::ChunkWriter chunks;
    ASSERT_EQ(mtl->Save(&chunks), IO_OK);
    MaxStandIn::ChunkReader reader(chunks.bytes());
    // Only the material's own chunks are read, not the block's, so the post-load step runs without
    // a saved block version to go by. It must not treat that as an old one.
    ASSERT_EQ(mtl->Load(&reader), IO_OK);
    reader.runPostLoadCallbacks();
    EXPECT_EQ(pb->GetInt(opacityCutout), TRUE);
}

TEST_F(MtlUpgradeTest, OldBlocksAreTracedOnlyInTheDevelopmentEnvironment) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development);
        setDevelopmentEnviro(development);
        // The logger is shared by the whole process; clearing it here means only entries from this
        // load are counted.
        DebugLogger::instance().clear();
        load(1983711);
        const Stack<DebugLogEntry> entries = DebugLogger::instance().entries();
        if (!development) {
            EXPECT_EQ(entries.size(), 0);
            continue;
        }
        // The same load that stays silent outside the development environment leaves two entries
        // here. Their order is checked too.
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].function, String(u"Tulmar::Vantor::Mtl::Load::MtlPostLoad::proc"));
        EXPECT_EQ(entries[0].source, String(u"Mtl/Mtl"));
        EXPECT_EQ(entries[0].line, 154);
        EXPECT_EQ(entries[0].text, String(u"Loading a really old material (A7 or older)"));
        EXPECT_EQ(entries[1].line, 188);
    }
    // Both the flag and the log outlive the test, so they are put back for the tests that follow.
    setDevelopmentEnviro(false);
    DebugLogger::instance().clear();
}

} // namespace
