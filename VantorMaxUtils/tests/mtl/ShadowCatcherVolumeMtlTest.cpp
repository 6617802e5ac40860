// The shadow-catcher and volume materials: their colour queries, sub-maps, the shadow catcher's
// backplate texture, and both rollouts.

#include "MtlFixture.h"

#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"
#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"

#include "maxsdk/TexDisplay.h"

using namespace MtlTest;

namespace {

using Tulmar::Vantor::ShadowCatcherMtl;
using Tulmar::Vantor::VolumeMtl;
namespace Catcher = Tulmar::Vantor::ShadowCatcherMtlParam;
namespace Volume = Tulmar::Vantor::VolumeMtlParam;

// Checks two materials side by side: what they answer to viewport colour queries, how their map
// slots reach the parameter block, and which rollout controls are on. The fixture makes one of
// each per test and keeps both blocks, and most checks write a block value and read its effect
// through the material or a rollout. The shadow catcher also has display state: setting up its
// textures changes its self-illumination until the display is switched off again.
const Class_ID CATCHER_ID(0x398acead, 0xacdc3625);
const Class_ID VOLUME_ID(0x39874782, 0x378cde97);
const Color WHITE(1.f, 1.f, 1.f);
const Color BLACK(0.f, 0.f, 0.f);

class ShadowCatcherVolumeMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        catcher = makeOf<ShadowCatcherMtl>(CATCHER_ID);
        volume = makeOf<VolumeMtl>(VOLUME_ID);
        cpb = catcher->GetParamBlock(0);
        vpb = volume->GetParamBlock(0);
    }
    ShadowCatcherMtl* catcher = nullptr;
    VolumeMtl* volume = nullptr;
    IParamBlock2* cpb = nullptr;
    IParamBlock2* vpb = nullptr;
};

TEST_F(ShadowCatcherVolumeMtlTest, TheShadowCatcherShowsItsBackplateAndShadowAmount) {
    const float third = 1.f / 3.f;
    // A new material shows a third of white; a shadow amount of 3 brings it to full white.
    EXPECT_EQ(catcher->GetDiffuse(), Color(third, third, third));
    cpb->SetValue(Catcher::shadowAmount, 0, 3.f);
    EXPECT_EQ(catcher->GetDiffuse(), WHITE);
    EXPECT_TRUE(catcher->GetSelfIllumColorOn());
    EXPECT_FLOAT_EQ(catcher->GetSelfIllum(), 0.5f);
    EXPECT_EQ(catcher->GetSelfIllumColor(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(catcher->GetSpecular(), BLACK) << "reflection level 0";
    EXPECT_EQ(catcher->GetXParency(), 0.f);

    TestMap* backplate = map();
    cpb->SetValue(Catcher::backplateTexmap, 0, backplate);
    // One recorder serves all the set-ups below, so its texture count adds up over the calls.
    MaxStandIn::RecordingTexHandleMaker updater;
    catcher->SetupTextures(0, updater);
    ASSERT_EQ(updater.textures.size(), 1u);
    EXPECT_EQ(updater.textures[0].pixels, backplate->pixels) << "not blended";
    ASSERT_EQ(updater.channels.size(), 1u);
    EXPECT_EQ(updater.channels[0].map, backplate);
    // Once the backplate is shown as a texture, the self-illumination drops from 0.5 to 0.
    EXPECT_FLOAT_EQ(catcher->GetSelfIllum(), 0.f);
    EXPECT_EQ(catcher->GetSelfIllumColor(), BLACK);
    // A later time alone makes no new texture: the count stays 1 until the block changes.
    catcher->SetupTextures(10, updater);
    EXPECT_EQ(updater.textures.size(), 1u);
    cpb->SetValue(Catcher::backplateColor, 0, WHITE);
    catcher->SetupTextures(10, updater);
    EXPECT_EQ(updater.textures.size(), 2u) << "a block change";
    catcher->ActivateTexDisplay(FALSE);
    // The self-illumination colour is back, now white instead of the earlier 0.5 grey because the
    // backplate colour was changed in between.
    EXPECT_EQ(catcher->GetSelfIllumColor(), WHITE);

    // Setting the diffuse colour is accepted, while the other three setters throw. The shadow
    // amount is read at the end to show that no call changed it.
    catcher->SetDiffuse(BLACK, 0);
    EXPECT_THROW(catcher->SetAmbient(WHITE, 0), StopException);
    EXPECT_THROW(catcher->SetSpecular(WHITE, 0), StopException);
    EXPECT_THROW(catcher->SetShininess(0.5f, 0), StopException);
    EXPECT_EQ(cpb->GetFloat(Catcher::shadowAmount, 0), 3.f);
}

TEST_F(ShadowCatcherVolumeMtlTest, TheShadowCatcherHasSixSlotsAllOn) {
    const wchar_t* const names[] = {L"Backplate",      L"Off-screen map", L"Fresnel IOR",
                                    L"Reflect gloss.", L"Bump",           L"Reflect color"};
    // Kept in the same order as the names: slot i is set through the material and read back under
    // params[i], so two swapped slots would fail.
    const ParamID params[] = {Catcher::backplateTexmap,         Catcher::ofscreenMap, Catcher::fresnelIorTexmap,
                              Catcher::reflectGlossinessTexmap, Catcher::bump,        Catcher::reflectColorTexmap};
    ASSERT_EQ(catcher->NumSubTexmaps(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(catcher->GetSubTexmapSlotName(i), MSTR(names[i]));
        // Asked before a map is set, so an empty slot counts as on as well.
        EXPECT_EQ(catcher->SubTexmapOn(i), 1);
        TestMap* m = map();
        catcher->SetSubTexmap(i, m);
        EXPECT_EQ(cpb->GetReferenceTarget(params[i]), m) << i;
    }
}

TEST_F(ShadowCatcherVolumeMtlTest, TheVolumeShowsAbsorptionAndEmission) {
    EXPECT_EQ(volume->GetDiffuse(), WHITE);
    EXPECT_EQ(volume->GetSelfIllumColor(), BLACK);
    EXPECT_EQ(volume->GetSelfIllum(), 1.f);
    EXPECT_FLOAT_EQ(volume->GetXParency(), 0.7f);
    // The colour takes effect only with a distance above 0: it stays white at distance 0 and shows
    // as set at 10.
    vpb->SetValue(Volume::absorptionColor, 0, Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(volume->GetDiffuse(), WHITE) << "distance 0";
    vpb->SetValue(Volume::absorptionDist, 0, 10.f);
    EXPECT_EQ(volume->GetDiffuse(), Color(0.2f, 0.4f, 0.6f));
    vpb->SetValue(Volume::emissionColor, 0, Color(0.5f, 0.f, 0.f));
    // Emission gets both a colour and a distance before it is read; it was black on the new
    // material.
    vpb->SetValue(Volume::emissionDist, 0, 2.f);
    EXPECT_EQ(volume->GetSelfIllumColor(), Color(0.5f, 0.f, 0.f));

    EXPECT_EQ(volume->NumSubTexmaps(), 3);
    EXPECT_EQ(volume->GetSubTexmapSlotName(2), MSTR(L"Emission"));
    EXPECT_EQ(volume->SubTexmapOn(2), 1) << "follows the switch without a map";
    vpb->SetValue(Volume::emissionColorTexmapOn, 0, FALSE);
    EXPECT_EQ(volume->SubTexmapOn(2), 0);
    expectStops(
        {
            {[&] { volume->SetAmbient(WHITE, 0); }, 112},
            {[&] { volume->SetSpecular(WHITE, 0); }, 118},
            {[&] { volume->SetShininess(0.5f, 0); }, 120},
        },
        u"VolumeMtl.h");
}

TEST_F(ShadowCatcherVolumeMtlTest, ShadowCatcherControlsFollowProjectionAndLegacy) {
    struct Case {
        int projection;
        bool enviroOffscreen;
        bool offscreen;
        bool useEnviro;
    };
    // Projection 0 enables the off-screen controls unless the environment is used for them, as the
    // second case shows. The switch 5355 itself stays enabled in that case, so the choice can be
    // undone. Projections 1 and 2 disable both.
    const Case cases[] = {
        {0, false, true, true}, {0, true, false, true}, {1, false, false, false}, {2, false, false, false}};
    for (const Case& c : cases) {
        cpb->SetValue(Catcher::projectionMode, 0, c.projection);
        cpb->SetValue(Catcher::useEnviroOffscreen, 0, c.enviroOffscreen ? TRUE : FALSE);
        cpb->SetValue(Catcher::preserveAspectRatio, 0, TRUE);
        // Opened after the values are set and anew for each case, so this checks the state on
        // opening and not a repaint.
        SingleRollout rollout(cpb, 5609);
        for (const int id : {5520, 5900, 6364}) {
            EXPECT_EQ(rollout.enabled(id), c.offscreen) << c.projection << " " << id;
        }
        EXPECT_EQ(rollout.enabled(5355), c.useEnviro) << c.projection;
        EXPECT_FALSE(rollout.visible(5762));
        EXPECT_FALSE(rollout.visible(6252));
    }
    cpb->SetValue(Catcher::legacyReflect, 0, TRUE);
    // Control 6252 was hidden in each case above; the legacy switch alone brings it up.
    SingleRollout rollout(cpb, 5609);
    EXPECT_TRUE(rollout.visible(6252));
}

TEST_F(ShadowCatcherVolumeMtlTest, TheVolumeStepSizeSpinnerFollowsTheMappingMode) {
    SingleRollout rollout(vpb, 5607);
    EXPECT_FALSE(rollout.enabled(5599));
    EXPECT_TRUE(rollout.enabled(5598));
    vpb->SetValue(Volume::mappingMode, 0, 1);
    // The open rollout takes over the new mode when it is painted.
    rollout.paint();
    EXPECT_TRUE(rollout.enabled(5599));
    // Mode 7 comes after mode 1 had enabled the spinner, so a mode that was merely ignored would
    // leave it on.
    vpb->SetValue(Volume::mappingMode, 0, 7);
    rollout.paint();
    EXPECT_FALSE(rollout.enabled(5599)) << "out of range counts as the default";
    EXPECT_TRUE(rollout.enabled(5598));
}

} // namespace
