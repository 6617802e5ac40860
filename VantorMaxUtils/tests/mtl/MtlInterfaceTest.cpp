// The physical material's 3ds Max material interface and its viewport textures.

#include "MtlFixture.h"

#include "maxsdk/TexDisplay.h"

#include "tulmar/core/Exception.h"

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::MtlParam;

// The message a dependent is expected to get when displacement changes. The test counts it by
// value, so this must equal what the material sends.
constexpr RefMessage DISPLACEMENT_CHANGED = 0x10293;

// Names the suite for the interface tests. The base's SetUp makes a fresh material for each test,
// so values set in one cannot reach another.
class MtlInterfaceTest : public MtlFixture {};

TEST_F(MtlInterfaceTest, ColourQueriesGiveTheViewportApproximations) {
    EXPECT_FLOAT_EQ(mtl->GetXParency(), 0.f);
    EXPECT_EQ(mtl->LocalRequirements(0), 0x709u);
    EXPECT_FLOAT_EQ(mtl->GetShinStr(), 0.95f);
    pb->SetValue(levelRefract, 0, 1.f);
    // Raising the refraction level to 1 gives a transparency of 0.891, not 1, and adds one bit to
    // the requirements: 0x709 becomes 0x800709, a difference of 0x800000.
    EXPECT_NEAR(mtl->GetXParency(), 0.891f, 1e-6f);
    EXPECT_EQ(mtl->LocalRequirements(0), 0x800709u);

    pb->SetValue(reflectGlossiness, 0, 0.f);
    // Zero glossiness is reported as 0.01, so the answer has a floor above zero.
    EXPECT_FLOAT_EQ(mtl->GetShininess(), 0.01f);
    pb->SetValue(reflectGlossiness, 0, 0.02f);
    pb->SetValue(fresnelIor, 0, 20.f);
    EXPECT_FLOAT_EQ(mtl->GetShinStr(), 0.5f);

    pb->SetValue(colorSelfIllum, 0, Color(1.f, 0.5f, 0.25f));
    // Colour alone does not make the material glow, because the level still counts as zero. With
    // level 2 the query gives the product, (1, 0.5, 0.25) × 2 = (2, 1, 0.5), with no clamp at 1.
    EXPECT_EQ(mtl->GetSelfIllumColor(), Color(0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(mtl->GetSelfIllum(), 0.f);
    pb->SetValue(levelSelfIllum, 0, 2.f);
    EXPECT_EQ(mtl->GetSelfIllumColor(), Color(2.f, 1.f, 0.5f));
    EXPECT_TRUE(mtl->GetSelfIllumColorOn());
    EXPECT_EQ(mtl->GetAmbient(), Color(0.f, 0.f, 0.f));

    pb->SetValue(levelDiffuse, 0, 0.25f);
    // The setter replaces the level as well as the colour: the 0.25 set just before becomes 1, so
    // the query returns the given colour unscaled.
    mtl->SetDiffuse(Color(0.2f, 0.4f, 0.6f), 0);
    EXPECT_FLOAT_EQ(pb->GetFloat(levelDiffuse), 1.f);
    EXPECT_EQ(mtl->GetDiffuse(), Color(0.2f, 0.4f, 0.6f));
}

TEST_F(MtlInterfaceTest, UnsupportedSettersStopAndChangeNothing) {
    // A known grey at full level makes an unwanted write visible, since the rejected calls pass
    // red and a shininess of 0.2.
    pb->SetValue(colorReflect, 0, Color(0.3f, 0.3f, 0.3f));
    pb->SetValue(levelReflect, 0, 1.f);
    EXPECT_THROW(mtl->SetAmbient(Color(1.f, 0.f, 0.f), 0), StopException);
    EXPECT_THROW(mtl->SetSpecular(Color(1.f, 0.f, 0.f), 0), StopException);
    EXPECT_THROW(mtl->SetShininess(0.2f, 0), StopException);
    EXPECT_EQ(mtl->GetSpecular(), Color(0.3f, 0.3f, 0.3f));
    EXPECT_FLOAT_EQ(mtl->GetShininess(), 1.f);
}

TEST_F(MtlInterfaceTest, SubMapsFollowTheTable) {
    for (int i = 0; i < mtl->NumSubTexmaps(); ++i) {
        EXPECT_EQ(mtl->MapSlotType(i), i == 18 || i == 19 ? MAPSLOT_ENVIRON : MAPSLOT_TEXTURE) << i;
    }
    // An empty slot counts as off. The state tells three situations apart: 0 for no map, 1 for a
    // map that is switched off, 2 for a map in use.
    EXPECT_EQ(mtl->SubTexmapOn(8), 0);
    EXPECT_EQ(mtl->subMapState(8), 0);
    TestMap* ior = map();
    mtl->SetSubTexmap(8, ior);
    EXPECT_EQ(pb->GetReferenceTarget(texmapIor), ior);
    EXPECT_EQ(mtl->SubTexmapOn(8), 1);
    EXPECT_EQ(mtl->subMapState(8), 2);
    pb->SetValue(texmapOnIor, 0, FALSE);
    EXPECT_EQ(mtl->SubTexmapOn(8), 0);
    EXPECT_EQ(mtl->subMapState(8), 1);
    // Slot 23 does not take a map: the call leaves it empty and raises no stop.
    mtl->SetSubTexmap(23, ior);
    EXPECT_EQ(mtl->GetSubTexmap(23), nullptr);
}

TEST_F(MtlInterfaceTest, DependentsHearOfDisplacementChangesOnlyWhenDisplacementIsOn) {
    TestMap* displacement = map();
    TestMap* other = map();
    // `on` is the displacement switch and `changed` the parameter written while the listener is
    // attached. `value` is not used when that parameter is levelDiffuse, which holds a number.
    struct Case {
        const char* name;
        bool on;
        ParamID changed;
        Texmap* value;
        bool sent;
    };
    // The displacement map is in place before the change, except where the change puts it there.
    const std::vector<Case> cases = {
        {"the displacement map, on", true, texmapDisplace, displacement, true},
        {"the displacement map, off", false, texmapDisplace, displacement, false},
        {"another slot given the same map", true, texmapDiffuse, displacement, true},
        {"another slot given another map", true, texmapDiffuse, other, false},
        {"a value", true, levelDiffuse, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tulmar::Vantor::Mtl* m = make();
        IParamBlock2* p = m->GetParamBlock(0);
        // The switch and the map are set before the listener exists, so messages from this
        // preparation are not counted.
        p->SetValue(texmapOnDisplacement, 0, c.on ? TRUE : FALSE);
        if (c.changed != texmapDisplace) {
            p->SetValue(texmapDisplace, 0, displacement);
        }
        Listener listener(m);
        if (c.changed == levelDiffuse) {
            p->SetValue(levelDiffuse, 0, 0.5f);
        } else {
            // What matters is the map, not the slot that receives it: the displacement map put
            // into the diffuse slot sends the message, while a different map there does not.
            p->SetValue(c.changed, 0, c.value);
        }
        // Only presence is compared, so the material may send the message more than once for one
        // change.
        EXPECT_EQ(listener.count(DISPLACEMENT_CHANGED) > 0, c.sent);
    }
}

class MtlViewportTest : public MtlFixture {
protected:
    // The base must run first, because it creates the material and the block written here. White
    // at an amount of 0.25 gives the tint test simple numbers.
    void SetUp() override {
        MtlFixture::SetUp();
        diffuse = map();
        pb->SetValue(texmapDiffuse, 0, diffuse);
        pb->SetValue(mapamountDiffuse, 0, 0.25f);
        pb->SetValue(colorDiffuse, 0, Color(1.f, 1.f, 1.f));
    }
    TestMap* diffuse = nullptr;
    // Records the textures made and channels set. Its lists grow over a whole test, so the tests
    // compare running totals, not the result of the last call.
    MaxStandIn::RecordingTexHandleMaker updater;
};

TEST_F(MtlViewportTest, TheDiffuseTextureIsTintedByAmountLevelAndColour) {
    ASSERT_NE(mtl->GetInterface(ITEXTURE_DISPLAY_INTERFACE_ID), nullptr);
    EXPECT_TRUE(mtl->SupportTexDisplay());
    EXPECT_TRUE(mtl->SupportsMultiMapsInViewport());
    mtl->SetupTextures(0, updater);
    ASSERT_EQ(updater.textures.size(), 1u);
    // v × 0.25 + 191.25, truncated and clamped; alpha kept.
    const std::vector<BYTE> expected = {191, 216, 255, 7, 201, 201, 201, 9};
    // The 191.25 is (1 − 0.25) × 255, the share left to the white colour. Byte 100 gives 25 +
    // 191.25 = 216.25, stored as 216, and byte 40 gives 10 + 191.25 = 201.25, stored as 201. The
    // fourth byte of each pixel, 7 and 9, passes through.
    EXPECT_EQ(updater.textures[0].pixels, expected);
    ASSERT_EQ(updater.channels.size(), 1u);
    EXPECT_EQ(updater.channels[0].channel, 0);
    EXPECT_EQ(updater.channels[0].map, diffuse);
    // One request, for colour. The opacity map is asked for a mono bitmap instead.
    EXPECT_EQ(diffuse->monoAsked, std::vector<bool>{false});
}

TEST_F(MtlViewportTest, ATextureIsRebuiltOnlyWhenItsValidityIsLeftOrDropped) {
    // Time 50 lies inside [0, 100], so the first texture is used again; time 200 lies outside and
    // needs a second one.
    diffuse->validity = Interval(0, 100);
    mtl->SetupTextures(0, updater);
    mtl->SetupTextures(50, updater);
    EXPECT_EQ(updater.textures.size(), 1u);
    mtl->SetupTextures(200, updater);
    EXPECT_EQ(updater.textures.size(), 2u);
    // Taken after a rebuild, so it includes one handle for the diffuse texture. An equal count
    // after later rebuilds shows that each replaced handle was released.
    const int live = MaxStandIn::liveTexHandles();

    pb->SetValue(levelDiffuse, 0, 0.5f);
    mtl->SetupTextures(200, updater);
    EXPECT_EQ(updater.textures.size(), 3u) << "a block change";
    mtl->Reset();
    // The reset empties the slot, so the map has to go back before a texture can be built.
    pb->SetValue(texmapDiffuse, 0, diffuse);
    mtl->SetupTextures(200, updater);
    EXPECT_EQ(updater.textures.size(), 4u) << "a reset, then the map again";
    EXPECT_EQ(MaxStandIn::liveTexHandles(), live);
    // Switching the display off gives up the handle at once, and the next setup has to build the
    // texture again.
    mtl->ActivateTexDisplay(FALSE);
    EXPECT_EQ(MaxStandIn::liveTexHandles(), live - 1);
    mtl->SetupTextures(200, updater);
    EXPECT_EQ(updater.textures.size(), 5u);
}

TEST_F(MtlViewportTest, StagesAreSetOnlyForPresentHandles) {
    TestMap* opacity = map();
    pb->SetValue(texmapOpacity, 0, opacity);
    // With the diffuse map switched off, opacity is the only stage left. It keeps channel 1 and
    // does not move down to 0.
    pb->SetValue(texmapOnDiffuse, 0, FALSE);
    mtl->SetupTextures(0, updater);
    ASSERT_EQ(updater.channels.size(), 1u);
    EXPECT_EQ(updater.channels[0].channel, 1);
    EXPECT_EQ(opacity->monoAsked, std::vector<bool>{true});

    opacity->hasBitmap = false;
    // The map is valid forever, so the existing texture would simply be used again. Changing the
    // level drops it and makes the next setup ask for the bitmap, which is now null.
    pb->SetValue(levelOpacity, 0, 0.5f);
    mtl->SetupTextures(0, updater);
    // The total is still the 1 from the first setup, so the second added no stage.
    EXPECT_EQ(updater.channels.size(), 1u) << "no bitmap, no handle, no stage";
}

TEST_F(MtlInterfaceTest, DeclaresItselfThreadSafeInThe2015Build) {
#if VANTOR_MAX_VERSION >= 2015
    auto* threadSafe = static_cast<MaxSDK::TexmapThreadSafe*>(mtl->GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
    ASSERT_NE(threadSafe, nullptr);
    EXPECT_TRUE(threadSafe->IsThreadSafe(1));
    EXPECT_TRUE(threadSafe->IsThreadSafe(2));
#else
    // Reports the test as skipped, so that a 2014 build does not count it as passed.
    GTEST_SKIP() << "the 2014 SDK has no thread-safety declaration";
#endif
}

} // namespace
