// The hair, skin, shadow-catcher and volume materials as classes: their registration, blocks that
// survive saving, loading and cloning, and the upgrades of old scenes.

#include "MtlFixture.h"

#include "VantorMaxUtils/HairMtl/HairMtl.h"
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"
#include "VantorMaxUtils/SkinMtl/SkinMtl.h"
#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"

using namespace MtlTest;

namespace {

namespace Hair = Tulmar::Vantor::HairMtlParam;
namespace Skin = Tulmar::Vantor::SkinMtlParam;
namespace Catcher = Tulmar::Vantor::ShadowCatcherMtlParam;
namespace Volume = Tulmar::Vantor::VolumeMtlParam;

// Puts four material classes through the same checks from one table, then tests class by class how
// loading a block saved under another version changes its values. A reload goes from a new
// material with one value set, through a save under the chosen version, into a second new material
// whose block is returned. A class added to the table is covered by the registration, round-trip
// and thread-safety tests at once, but the upgrade tests have their own case lists and must be
// extended separately.
const Class_ID HAIR_ID(0x22c05dd6, 0xca41f546);
const Class_ID SKIN_ID(0xbec41c73, 0x44cfde95);
const Class_ID CATCHER_ID(0x398acead, 0xacdc3625);
const Class_ID VOLUME_ID(0x39874782, 0x378cde97);

struct ClassCase {
    const char* name;
    Class_ID id;
    const wchar_t* className;
    int subMaps;
    // Must equal the version in the class's block descriptor. The round trip also saves under it,
    // so that no upgrade alters the value on the way.
    DWORD version;
    /// A float parameter given a value other than its default.
    ParamID value;
};
const ClassCase CLASSES[] = {
    {"hair", HAIR_ID, L"VantorHairMtl", 15, 20170513, Hair::glintStrength},
    {"skin", SKIN_ID, L"VantorSkinMtl", 20, 20170824, Skin::sss2Radius},
    {"shadow catcher", CATCHER_ID, L"VantorShadowCatcherMtl", 6, 12347, Catcher::shadowAmount},
    {"volume", VOLUME_ID, L"VantorVolumeMtl", 3, 47346, Volume::stepSize},
};

class MaterialClassesTest : public MtlFixture {
protected:
    ::Mtl* made(const Class_ID& id) { return makeOf<::Mtl>(id); }
    /// A new material of `id` whose float `param` is `stored`, saved as block version `version` and
    /// loaded again.
    IParamBlock2* reloaded(const Class_ID& id, const DWORD version, const ParamID param, const float stored) {
        ::Mtl* source = made(id);
        // Set on the source alone; the target starts from its defaults and can get the value only
        // by loading.
        source->GetParamBlock(0)->SetValue(param, 0, stored);
        return reloadAs(source, made(id), version)->GetParamBlock(0);
    }
};

TEST_F(MaterialClassesTest, EachIsListedUnderMaterialsVantor) {
    for (const ClassCase& c : CLASSES) {
        // Adds the class name to each failure in this pass of the loop, as the checks below do not
        // print it.
        SCOPED_TRACE(c.name);
        ClassDescBase* desc = registeredDesc(c.id);
        // Fatal because desc is dereferenced below; it ends the whole test, including the classes
        // still to come.
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(MSTR(desc->ClassName()), MSTR(c.className));
        EXPECT_EQ(desc->SuperClassID(), MATERIAL_CLASS_ID);
        EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
        EXPECT_TRUE(desc->IsPublic());
        ::Mtl* m = made(c.id);
        EXPECT_EQ(m->ClassID(), c.id);
        EXPECT_EQ(m->NumSubTexmaps(), c.subMaps);
        EXPECT_EQ(m->GetParamBlock(0)->GetDesc()->version, c.version);
    }
}

TEST_F(MaterialClassesTest, ABlockWithOtherValuesSurvivesSavingLoadingAndCloning) {
    for (const ClassCase& c : CLASSES) {
        SCOPED_TRACE(c.name);
        ::Mtl* m = made(c.id);
        IParamBlock2* block = m->GetParamBlock(0);
        block->SetValue(c.value, 0, 0.75f);
        TestMap* first = map();
        // The map is set through the material's slot, so the round trip covers a reference as well
        // as a number. Slot 0 exists in each class of the table, the smallest having 3 slots.
        m->SetSubTexmap(0, first);
        ::Mtl* loaded = reloadAs(m, made(c.id), c.version);
        EXPECT_FLOAT_EQ(loaded->GetParamBlock(0)->GetFloat(c.value, 0), 0.75f);
        EXPECT_EQ(loaded->GetSubTexmap(0), first);

        auto* clone = static_cast<::Mtl*>(CloneRefHierarchy(m));
        EXPECT_EQ(clone->ClassID(), c.id);
        // Checked before the value is read, because a shared block would hold 0.75 without any
        // copying.
        ASSERT_NE(clone->GetParamBlock(0), block);
        EXPECT_FLOAT_EQ(clone->GetParamBlock(0)->GetFloat(c.value, 0), 0.75f);
        clone->DeleteThis();
    }
}

TEST_F(MaterialClassesTest, OldBlocksAreUpgradedBySavedVersion) {
    struct Case {
        Class_ID id;
        DWORD version;
        ParamID param;
        float stored;
        float loaded;
    };
    // Outside its window of versions each class converts the stored value: the hair gives 1 - 0.3
    // = 0.7, the shadow catcher 0.5 x 4 = 2, the volume 10 / ln 2 = 14.42695. Both ends of each
    // window are listed as unchanged, and versions above a window are converted just like those
    // below it.
    const Case cases[] = {
        // The hair's colorless glossiness was stored inverted outside its window.
        {HAIR_ID, 20170512, Hair::colorlessGlossiness, 0.3f, 0.7f},
        {HAIR_ID, 20170513, Hair::colorlessGlossiness, 0.3f, 0.3f},
        {HAIR_ID, 20170613, Hair::colorlessGlossiness, 0.3f, 0.3f},
        {HAIR_ID, 20170614, Hair::colorlessGlossiness, 0.3f, 0.7f},
        // The shadow catcher's bump was a quarter of today's.
        {CATCHER_ID, 12344, Catcher::bumpAmount, 0.5f, 2.f},
        {CATCHER_ID, 12345, Catcher::bumpAmount, 0.5f, 0.5f},
        {CATCHER_ID, 12346, Catcher::bumpAmount, 0.5f, 0.5f},
        {CATCHER_ID, 12347, Catcher::bumpAmount, 0.5f, 0.5f},
        {CATCHER_ID, 12447, Catcher::bumpAmount, 0.5f, 0.5f},
        {CATCHER_ID, 12448, Catcher::bumpAmount, 0.5f, 2.f},
        // The volume's absorption distance was measured in the natural-log model.
        {VOLUME_ID, 47000, Volume::absorptionDist, 10.f, 14.42695f},
        {VOLUME_ID, 47346, Volume::absorptionDist, 10.f, 10.f},
        {VOLUME_ID, 47446, Volume::absorptionDist, 10.f, 10.f},
        {VOLUME_ID, 47447, Volume::absorptionDist, 10.f, 14.42695f},
        // The skin has no upgrade.
        {SKIN_ID, 20170000, Skin::sss1Radius, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        // A tolerance is needed because results such as 10 / ln 2 have no exact float value.
        EXPECT_NEAR(reloaded(c.id, c.version, c.param, c.stored)->GetFloat(c.param, 0), c.loaded, 1e-5f) << c.version;
    }
}

TEST_F(MaterialClassesTest, TheShadowCatcherMarksOtherVersionsAsLegacy) {
    // The mark does not follow the bump conversion: version 12346 is marked as legacy although its
    // bump amount loads unchanged. The two decisions must therefore stay separate.
    const std::pair<DWORD, bool> cases[] = {{12344, true},  {12345, false}, {12346, true},
                                            {12347, false}, {12447, false}, {12448, true}};
    for (const auto& [version, legacy] : cases) {
        // The bump amount serves merely to satisfy the helper; the two flags are what is tested,
        // and they have to agree.
        IParamBlock2* block = reloaded(CATCHER_ID, version, Catcher::bumpAmount, 1.f);
        EXPECT_EQ(block->GetInt(Catcher::legacyReflect, 0) != 0, legacy) << version;
        EXPECT_EQ(block->GetInt(Catcher::legacyEnable, 0) != 0, legacy) << version;
    }
}

TEST_F(MaterialClassesTest, ABlockWithoutThePostLoadInterfaceIsLeftUnchanged) {
    const std::pair<Class_ID, ParamID> cases[] = {
        {HAIR_ID, Hair::colorlessGlossiness}, {CATCHER_ID, Catcher::bumpAmount}, {VOLUME_ID, Volume::absorptionDist}};
    for (const auto& [id, param] : cases) {
        ::Mtl* m = made(id);
        MaxStandIn::ChunkWriter chunks;
        ASSERT_EQ(m->Save(&chunks), IO_OK);
        ::Mtl* loaded = made(id);
        // Set on the target after the source was saved, with a number that an upgrade would
        // visibly change: the hair's 0.3 would become 0.7 and the catcher's 1.2. The value must
        // outlast both the load and the callbacks.
        loaded->GetParamBlock(0)->SetValue(param, 0, 0.3f);
        MaxStandIn::ChunkReader reader(chunks.bytes());
        ASSERT_EQ(loaded->Load(&reader), IO_OK);
        reader.runPostLoadCallbacks();
        EXPECT_FLOAT_EQ(loaded->GetParamBlock(0)->GetFloat(param, 0), 0.3f);
    }
}

TEST_F(MaterialClassesTest, DeclareThemselvesThreadSafeInThe2015Build) {
#if VANTOR_MAX_VERSION >= 2015
    for (const ClassCase& c : CLASSES) {
        // The static_cast checks nothing at run time, so the result is right only if the interface
        // ID and the type belong together. A class without the declaration yields null, which is
        // caught before the call.
        auto* threadSafe =
            static_cast<MaxSDK::TexmapThreadSafe*>(made(c.id)->GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
        ASSERT_NE(threadSafe, nullptr) << c.name;
        EXPECT_TRUE(threadSafe->IsThreadSafe(1)) << c.name;
    }
#else
    // Reports the test as skipped, so that a build without the interface does not count as a pass.
    GTEST_SKIP() << "the 2014 SDK has no thread-safety declaration";
#endif
}

} // namespace
