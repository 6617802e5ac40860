// The light material: registration and block, the upgrade on loading, the colour queries, the
// light mix, the viewport textures and the rollout in the dialog model.

#include "MtlFixture.h"

#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxUtils/LightMtl/LightMtl.h"

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::LightMtlParam;
using Tulmar::Vantor::LightMtl;

// Drives a light-emitting material through its parameter block and reads the outcome from the
// material's colour queries, from the block and from a recorder that collects viewport textures.
// The fixture makes a new material for each test and can reload it under a chosen block version.
// Several tests build up state on one material, so the order of their steps matters: building
// textures changes what the colour queries return, and each light mix starts from the values the
// block holds at that moment. The rollout tests add a dialog on the same block.
const Class_ID LIGHT_MTL_CLASS_ID(0x53b7717a, 0x500d5093);

class LightMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        ASSERT_NE(registeredDesc(LIGHT_MTL_CLASS_ID), nullptr);
        light = makeOf<LightMtl>(LIGHT_MTL_CLASS_ID);
        lpb = light->GetParamBlock(0);
    }
    // Saves `light` as the given block version and loads it into a newly made material, so one
    // source can be reloaded again and again under different versions.
    LightMtl* reloaded(const DWORD version) { return reloadAs(light, makeOf<LightMtl>(LIGHT_MTL_CLASS_ID), version); }

    LightMtl* light = nullptr;
    IParamBlock2* lpb = nullptr;
};

TEST_F(LightMtlTest, IsRegisteredAsVantorLightMtlUnderMaterialsVantor) {
    ClassDescBase* desc = registeredDesc(LIGHT_MTL_CLASS_ID);
    EXPECT_EQ(MSTR(desc->ClassName()), MSTR(L"VantorLightMtl"));
    EXPECT_EQ(desc->SuperClassID(), MATERIAL_CLASS_ID);
    EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
    EXPECT_TRUE(desc->IsPublic());
    MSTR name;
    light->GetClassName(name);
    EXPECT_EQ(name, MSTR(L"VantorLightMtl"));
    EXPECT_EQ(light->NumSubTexmaps(), 2);
    EXPECT_EQ(light->GetSubTexmapSlotName(0), MSTR(L"Color"));
    EXPECT_EQ(light->GetSubTexmapSlotName(1), MSTR(L"Opacity"));
    EXPECT_EQ(lpb->GetFloat(intensity, 0), 1.f);
    EXPECT_EQ(lpb->GetInt(gBufferOverride, 0), -1);
    EXPECT_EQ(lpb->GetColor(color, 0), Color(1.f, 1.f, 1.f));
}

TEST_F(LightMtlTest, ABlockWithOtherValuesSurvivesSavingAndCloning) {
    // These values differ from the defaults (intensity 1, white, override -1), so a block that was
    // not restored cannot pass.
    lpb->SetValue(intensity, 0, 7.5f);
    lpb->SetValue(color, 0, Color(0.2f, 0.4f, 0.6f));
    lpb->SetValue(emitLight, 0, FALSE);
    lpb->SetValue(gBufferOverride, 0, 12);
    Texmap* colorMap = map();
    lpb->SetValue(texmap, 0, colorMap);
    const auto check = [&](IParamBlock2* p, const char* what) {
        EXPECT_EQ(p->GetFloat(intensity, 0), 7.5f) << what;
        EXPECT_EQ(p->GetColor(color, 0), Color(0.2f, 0.4f, 0.6f)) << what;
        EXPECT_EQ(p->GetInt(emitLight, 0), 0) << what;
        EXPECT_EQ(p->GetInt(gBufferOverride, 0), 12) << what;
        // A block saved under the current version must not be marked as legacy on loading, and
        // cloning must not set the mark either.
        EXPECT_EQ(p->GetInt(legacyMode, 0), 0) << what;
    };
    LightMtl* loaded = reloaded(Tulmar::Vantor::LIGHT_MTL_PB_VERSION);
    check(loaded->GetParamBlock(0), "loaded");
    // The loaded material refers to the same map object, not to a copy of it.
    EXPECT_EQ(loaded->GetSubTexmap(0), colorMap);

    auto* clone = static_cast<LightMtl*>(CloneRefHierarchy(light));
    ASSERT_NE(clone->GetParamBlock(0), lpb);
    check(clone->GetParamBlock(0), "clone");
    clone->DeleteThis();
}

TEST_F(LightMtlTest, BlocksOfOtherVersionsLoadAsLegacy) {
    struct Case {
        DWORD version;
        bool legacy;
    };
    // Versions 12845 to 12945, both ends included, load without the mark. One step below, one step
    // above and 0 are legacy, so a version that is too new is treated like one that is too old.
    const Case cases[] = {{12844, true}, {12845, false}, {12945, false}, {12946, true}, {0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(reloaded(c.version)->GetParamBlock(0)->GetInt(legacyMode, 0) != 0, c.legacy) << c.version;
    }
}

TEST_F(LightMtlTest, ABlockWithoutThePostLoadInterfaceIsLeftUnchanged) {
    // Saves and loads by hand instead of through reloadAs. The callbacks are run before the check
    // because an upgrade that waits for them would not show until then.
    MaxStandIn::ChunkWriter chunks;
    ASSERT_EQ(light->Save(&chunks), IO_OK);
    LightMtl* loaded = makeOf<LightMtl>(LIGHT_MTL_CLASS_ID);
    MaxStandIn::ChunkReader reader(chunks.bytes());
    ASSERT_EQ(loaded->Load(&reader), IO_OK);
    reader.runPostLoadCallbacks();
    EXPECT_EQ(loaded->GetParamBlock(0)->GetInt(legacyMode, 0), 0);
}

TEST_F(LightMtlTest, ColourQueriesShowOnlyTheEmission) {
    struct Case {
        const char* name;
        float intensity;
        Color color;
        Color selfIllum;
    };
    // The emission is intensity times colour, with negative results cut to black: 2 x (0.25, 0.5,
    // 0) gives (0.5, 1, 0), while -3 x white gives 0 and not -3.
    const Case cases[] = {
        {"default", 1.f, Color(1.f, 1.f, 1.f), Color(1.f, 1.f, 1.f)},
        {"scaled", 2.f, Color(0.25f, 0.5f, 0.f), Color(0.5f, 1.f, 0.f)},
        {"negative intensity", -3.f, Color(1.f, 1.f, 1.f), Color(0.f, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        lpb->SetValue(intensity, 0, c.intensity);
        lpb->SetValue(color, 0, c.color);
        EXPECT_EQ(light->GetSelfIllumColor(), c.selfIllum) << c.name;
        // The single value is the mean of the three components; for the scaled case (0.5 + 1 + 0)
        // / 3 = 0.5.
        EXPECT_FLOAT_EQ(light->GetSelfIllum(), (c.selfIllum.r + c.selfIllum.g + c.selfIllum.b) / 3.f) << c.name;
    }
    EXPECT_EQ(light->GetDiffuse(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(light->GetAmbient(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(light->GetSpecular(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(light->GetXParency(), 0.f);
    EXPECT_EQ(light->GetShininess(), 0.f);
    EXPECT_TRUE(light->GetSelfIllumColorOn());

    // The last case left the intensity at -3, which already gives black. It has to be positive
    // here, or the black expected after SetupTextures would prove nothing.
    lpb->SetValue(intensity, 0, 5.f);
    lpb->SetValue(texmap, 0, static_cast<Texmap*>(map()));
    MaxStandIn::RecordingTexHandleMaker updater;
    light->SetupTextures(0, updater);
    EXPECT_EQ(light->GetSelfIllumColor(), Color(0.f, 0.f, 0.f)) << "the texture shows the emission";
}

TEST_F(LightMtlTest, TheWireRequirementFollowsDisplayWire) {
    // Masks out the wire bit, so other requirement flags may be set without affecting the test.
    EXPECT_EQ(light->Requirements(0) & MTLREQ_WIRE, 0u);
    lpb->SetValue(displayWire, 0, TRUE);
    EXPECT_EQ(light->Requirements(0) & MTLREQ_WIRE, ULONG(MTLREQ_WIRE));
}

TEST_F(LightMtlTest, UnsupportedSettersStopAndChangeNothing) {
    // The setters are wrapped in lambdas so that expectStops runs each call itself.
    expectStops(
        {
            {[&] { light->SetAmbient(Color(1.f, 0.f, 0.f), 0); }, 148},
            {[&] { light->SetSpecular(Color(1.f, 0.f, 0.f), 0); }, 154},
            {[&] { light->SetShininess(0.5f, 0); }, 156},
        },
        u"LightMtl.h");
    // SetDiffuse is not among the calls that stop: it returns normally, and the red must not reach
    // the block, which keeps its white and its intensity of 1.
    light->SetDiffuse(Color(1.f, 0.f, 0.f), 0);
    EXPECT_EQ(lpb->GetColor(color, 0), Color(1.f, 1.f, 1.f));
    EXPECT_EQ(lpb->GetFloat(intensity, 0), 1.f);
}

// Color's == compares exactly, while the light mix multiplies and divides floats, so its results
// are compared per component with a small tolerance.
void expectColorNear(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
}

TEST_F(LightMtlTest, TheLightMixIsBakedIntoColourIntensityAndMap) {
    lpb->SetValue(color, 0, Color(1.f, 0.5f, 0.5f));
    // The colour becomes (1 x 0.5, 0.5 x 1, 0.5 x 1) = (0.5, 0.5, 0.5). Its largest component,
    // 0.5, moves into the intensity, 1 x 2 x 0.5 = 1, and leaves the colour white.
    light->applyLightMix(AColor(0.5f, 1.f, 1.f, 1.f), 2.f);
    EXPECT_FLOAT_EQ(lpb->GetFloat(intensity, 0), 1.f);
    expectColorNear(lpb->GetColor(color, 0), Color(1.f, 1.f, 1.f), "normalised by the largest component");
    EXPECT_EQ(light->GetSubTexmap(0), nullptr) << "no map, nothing wrapped";

    Texmap* colorMap = map();
    lpb->SetValue(texmap, 0, colorMap);
    lpb->SetValue(intensity, 0, 2.f);
    light->applyLightMix(AColor(0.5f, 1.f, 1.f, 1.f), 2.f);
    EXPECT_EQ(light->GetSubTexmap(0), colorMap) << "without the correction class the map stays";

    // From here on the correction can be created, so the kind of call that left the map alone
    // above now wraps it. The earlier case depends on running before this point.
    const HostClass colorCorrect(registeredDesc(Tulmar::Vantor::VANTOR_COLOR_CORRECT_CLASS_ID));
    const HostClass colorClass(registeredDesc(Tulmar::Vantor::VANTOR_COLOR_MAP_CLASS_ID));
    lpb->SetValue(intensity, 0, 3.f);
    lpb->SetValue(color, 0, Color(0.4f, 0.2f, 1.f));
    // The colour becomes (0.4 x 0.5, 0.2 x 1, 1 x 1) = (0.2, 0.2, 1) and the intensity 3 x 0 = 0.
    // The colour must survive although the emission is zero.
    light->applyLightMix(AColor(0.5f, 1.f, 1.f, 1.f), 0.f);
    EXPECT_EQ(lpb->GetFloat(intensity, 0), 0.f);
    expectColorNear(lpb->GetColor(color, 0), Color(0.2f, 0.2f, 1.f), "x = 0 keeps c × m");
    Texmap* wrapped = light->GetSubTexmap(0);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->ClassID(), Tulmar::Vantor::VANTOR_COLOR_CORRECT_CLASS_ID);
    Texmap* input = nullptr;
    Interval valid = FOREVER;
    // The correction must have the former map as its input, or wrapping would lose the user's
    // texture.
    wrapped->GetParamBlock(0)->GetValue(Tulmar::Vantor::ColorCorrectParams::INPUT_TEXMAP, 0, input, valid);
    EXPECT_EQ(input, colorMap);

    light->applyLightMix(AColor(1.f, 1.f, 1.f, 1.f), 1.f);
    EXPECT_EQ(light->GetSubTexmap(0), wrapped) << "the correction is changed in place, never wrapped twice";

    // The correction classes are still available here, so the switch is the one reason for leaving
    // this map unwrapped.
    lpb->SetValue(texmapOn, 0, FALSE);
    Texmap* plain = map();
    lpb->SetValue(texmap, 0, plain);
    light->applyLightMix(AColor(0.5f, 1.f, 1.f, 1.f), 2.f);
    EXPECT_EQ(light->GetSubTexmap(0), plain) << "a switched-off map stays as it is";
}

TEST_F(LightMtlTest, TheColourTextureIsScaledByTheIntensityAndRebuiltOnlyOutsideItsInterval) {
    TestMap* colorMap = map();
    // A finite interval on the colour map lets the test step outside it; the opacity map keeps its
    // own validity, which has to cover time 200 below.
    colorMap->validity = Interval(0, 100);
    TestMap* opacityMap = map();
    lpb->SetValue(texmap, 0, static_cast<Texmap*>(colorMap));
    lpb->SetValue(opacityTexmap, 0, static_cast<Texmap*>(opacityMap));
    // With the default intensity of 1, a scaled and an unscaled texture would look the same.
    lpb->SetValue(intensity, 0, 2.f);
    MaxStandIn::RecordingTexHandleMaker updater;
    light->SetupTextures(0, updater);
    ASSERT_EQ(updater.textures.size(), 2u);
    const std::vector<BYTE> scaled = {0, 200, 255, 7, 80, 80, 80, 9};
    EXPECT_EQ(updater.textures[0].pixels, scaled);
    EXPECT_EQ(updater.textures[1].pixels, colorMap->pixels) << "the opacity is not scaled";
    // The opacity map was asked exactly once, and for a mono image.
    EXPECT_EQ(opacityMap->monoAsked, std::vector<bool>{true});
    ASSERT_EQ(updater.channels.size(), 2u);
    EXPECT_EQ(updater.channels[0].channel, 0);
    EXPECT_EQ(updater.channels[1].channel, 1);

    // The texture count shows what was rebuilt. It stays at 2 for time 50, inside the interval;
    // time 200 adds the colour texture alone, making 3; the intensity change then adds both,
    // making 5.
    light->SetupTextures(50, updater);
    EXPECT_EQ(updater.textures.size(), 2u);
    light->SetupTextures(200, updater);
    EXPECT_EQ(updater.textures.size(), 3u) << "the colour interval is left";
    lpb->SetValue(intensity, 0, 1.f);
    light->SetupTextures(200, updater);
    EXPECT_EQ(updater.textures.size(), 5u) << "a block change drops both";
    // Once the textures are gone the colour query has to show the emission again, here 1 x white.
    light->ActivateTexDisplay(FALSE);
    EXPECT_NE(light->GetSelfIllumColor(), Color(0.f, 0.f, 0.f)) << "textures released";
}

class LightMtlRolloutTest : public LightMtlTest {
protected:
    void SetUp() override {
        LightMtlTest::SetUp();
        rollout = std::make_unique<SingleRollout>(lpb, 5587);
    }
    void TearDown() override { rollout.reset(); }

    std::unique_ptr<SingleRollout> rollout;
};

TEST_F(LightMtlRolloutTest, EmissionControlsFollowEmitLightAndDirectionality) {
    // These controls depend on emitLight alone; control 5907, checked separately, also needs a
    // directionality above 0.
    const int emission[] = {5297, 5904, 5785, 5295, 6237, 5291};
    struct Case {
        bool emit;
        float directionality;
        bool fakeEnabled;
    };
    // All four combinations are covered. The first and third show that neither emitting light nor
    // a directionality of 0.1 is enough by itself to enable 5907.
    const Case cases[] = {{true, 0.f, false}, {true, 0.1f, true}, {false, 0.1f, false}, {false, 0.f, false}};
    for (const Case& c : cases) {
        lpb->SetValue(emitLight, 0, c.emit ? TRUE : FALSE);
        lpb->SetValue(directionality, 0, c.directionality);
        // The block is changed behind the dialog's back, so the rollout is painted before the
        // control states are read.
        rollout->paint();
        for (const int id : emission) {
            EXPECT_EQ(rollout->enabled(id), c.emit) << id;
        }
        EXPECT_TRUE(rollout->enabled(5288)) << "the spinner's edit box stays";
        EXPECT_EQ(rollout->enabled(5907), c.fakeEnabled) << c.emit << " " << c.directionality;
        EXPECT_FALSE(rollout->visible(5299));
    }
}

TEST_F(LightMtlRolloutTest, TheListButtonSummarisesTheExcludeList) {
    // Read without a paint, so the texts have to be in place as soon as the rollout has been
    // built. With an empty list the first button still shows a count, while the second is blank.
    EXPECT_EQ(rollout->buttonText(5295), MSTR(L"0 objects excluded..."));
    EXPECT_EQ(rollout->buttonText(6237), MSTR(L""));
    // Include mode changes the wording and leaves the count as it was.
    lpb->SetValue(excludeListIncludeMod, 0, TRUE);
    rollout->paint();
    EXPECT_EQ(rollout->buttonText(5295), MSTR(L"0 objects included..."));
}

} // namespace
