// The hair and skin materials: their colour queries, sub-maps, viewport textures and displacement
// notice, and their rollouts with the small map buttons.

#include "BlockRollouts.h"
#include "MtlFixture.h"

#include "VantorMaxUtils/HairMtl/HairMtl.h"
#include "VantorMaxUtils/SkinMtl/SkinMtl.h"

#include "maxsdk/TexDisplay.h"

#include <map>

using namespace MtlTest;

namespace {

using Tulmar::Vantor::HairMtl;
using Tulmar::Vantor::SkinMtl;
namespace Hair = Tulmar::Vantor::HairMtlParam;
namespace Skin = Tulmar::Vantor::SkinMtlParam;

// The ids are written out as numbers, so these tests also hold the materials to the identity by
// which they are created.
const Class_ID HAIR_ID(0x22c05dd6, 0xca41f546);
const Class_ID SKIN_ID(0xbec41c73, 0x44cfde95);
const Color WHITE(1.f, 1.f, 1.f);
const Color BLACK(0.f, 0.f, 0.f);

// Gives each test a fresh hair and skin material with their first parameter blocks at hand. Most
// checks write through one side and read through the other: a value set in the block is seen in
// the material's queries, or a setter's effect is looked up in the block.
class HairSkinMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        hair = makeOf<HairMtl>(HAIR_ID);
        skin = makeOf<SkinMtl>(SKIN_ID);
        hpb = hair->GetParamBlock(0);
        spb = skin->GetParamBlock(0);
    }
    HairMtl* hair = nullptr;
    SkinMtl* skin = nullptr;
    IParamBlock2* hpb = nullptr;
    IParamBlock2* spb = nullptr;
};

// The queries are first read at the defaults and then after single changes to the block. The
// changes add up through the test, so the order of the steps matters: the last check relies on the
// tint having been made black earlier.
TEST_F(HairSkinMtlTest, HairColourQueriesAndRequirements) {
    EXPECT_NEAR(hair->GetXParency(), 0.891f, 1e-6f);
    EXPECT_EQ(hair->LocalRequirements(0), 0x800709u);
    EXPECT_EQ(hair->GetSpecular(), WHITE) << "the tint";
    EXPECT_EQ(hair->GetDiffuse(), BLACK);
    EXPECT_FALSE(hair->GetSelfIllumColorOn());
    // Turning the tint black takes exactly one bit, 0x800000, out of the requirements: 0x800709
    // becomes 0x709.
    hpb->SetValue(Hair::colorTint, 0, BLACK);
    EXPECT_EQ(hair->LocalRequirements(0), 0x709u) << "black tint, white opacity";
    // A glossiness of 0 is reported as a shininess of 0.01, so the query has a floor above zero.
    hpb->SetValue(Hair::glossiness, 0, 0.f);
    EXPECT_FLOAT_EQ(hair->GetShininess(), 0.01f);
    hpb->SetValue(Hair::glossiness, 0, 0.02f);
    hpb->SetValue(Hair::ior, 0, 20.f);
    EXPECT_FLOAT_EQ(hair->GetShinStr(), 0.5f);
    // Starting from a level of 0.3 makes the reset visible: SetDiffuse stores the colour and also
    // puts the level to 1, so the stored colour is not dimmed by an old level.
    hpb->SetValue(Hair::levelDiffuse, 0, 0.3f);
    hair->SetDiffuse(Color(0.2f, 0.4f, 0.6f), 0);
    EXPECT_EQ(hpb->GetColor(Hair::colorDiffuse, 0), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(hpb->GetFloat(Hair::levelDiffuse, 0), 1.f);
    // These three setters throw instead of storing anything. SetSpecular is given white while the
    // tint is black, so the check at the end would show a write that happened before the throw.
    EXPECT_THROW(hair->SetAmbient(WHITE, 0), StopException);
    EXPECT_THROW(hair->SetSpecular(WHITE, 0), StopException);
    EXPECT_THROW(hair->SetShininess(0.2f, 0), StopException);
    EXPECT_EQ(hpb->GetColor(Hair::colorTint, 0), BLACK) << "the setters change nothing";
}

TEST_F(HairSkinMtlTest, SkinColourQueriesWeighTheReflectionLayers) {
    EXPECT_EQ(skin->GetSpecular(), WHITE);
    EXPECT_FLOAT_EQ(skin->GetShininess(), 0.5f);
    EXPECT_FLOAT_EQ(skin->GetShinStr(), 0.4375f);
    EXPECT_FLOAT_EQ(skin->GetXParency(), 0.f);
    EXPECT_EQ(skin->LocalRequirements(0), 0x800709u);
    // Two reflection levels and the specular expected from them. The rows fit weights that are
    // scaled down when their sum passes 1: 0.8 and 0.8 sum to 1.6, giving 0.8 / 1.6 = 0.5, while
    // 0.3 and 0.4 sum to 0.7 and leave 0.3 as it is.
    struct Case {
        float level1;
        float level2;
        float specular;
    };
    // Layer 1 white, layer 2 black: the specular is the first weight.
    const Case cases[] = {{0.8f, 0.8f, 0.5f}, {0.3f, 0.4f, 0.3f}, {1.f, 0.f, 1.f}};
    // With the second layer black, its share adds nothing to the colour, and the first layer's
    // weight can be read straight from one channel.
    spb->SetValue(Skin::reflection2Color, 0, BLACK);
    for (const Case& c : cases) {
        spb->SetValue(Skin::reflection1Level, 0, c.level1);
        spb->SetValue(Skin::reflection2Level, 0, c.level2);
        EXPECT_FLOAT_EQ(skin->GetSpecular().g, c.specular) << c.level1 << " " << c.level2;
    }
    spb->SetValue(Skin::opacityLevel, 0, 0.f);
    EXPECT_NEAR(skin->GetXParency(), 0.891f, 1e-6f);
    // Opacity goes back to 1 before the requirements are read, so that the missing 0x800000 bit
    // can be put down to the two reflection levels being 0 and not to transparency.
    spb->SetValue(Skin::opacityLevel, 0, 1.f);
    spb->SetValue(Skin::reflection1Level, 0, 0.f);
    spb->SetValue(Skin::reflection2Level, 0, 0.f);
    EXPECT_EQ(skin->LocalRequirements(0), 0x709u);
    spb->SetValue(Skin::skinLevel, 0, 0.2f);
    skin->SetDiffuse(Color(0.5f, 0.5f, 0.5f), 0);
    EXPECT_EQ(spb->GetFloat(Skin::skinLevel, 0), 1.f);
    EXPECT_EQ(skin->GetDiffuse(), Color(0.5f, 0.5f, 0.5f));
    expectStops(
        {
            {[&] { skin->SetAmbient(WHITE, 0); }, 126},
            {[&] { skin->SetSpecular(WHITE, 0); }, 136},
            {[&] { skin->SetShininess(0.5f, 0); }, 138},
        },
        u"SkinMtl.h");
}

TEST_F(HairSkinMtlTest, SubMapsFollowTheTables) {
    EXPECT_EQ(hair->GetSubTexmapSlotName(9), MSTR(L"Melanin"));
    EXPECT_EQ(hair->GetSubTexmapSlotName(15), MSTR(L""));
    EXPECT_EQ(skin->GetSubTexmapSlotName(13), MSTR(L"Refl.1 IOR"));
    EXPECT_EQ(skin->GetSubTexmapSlotName(19), MSTR(L"Displacement"));
    TestMap* m = map();
    // Index 40 lies past the skin's slots. Setting a map there is ignored, and reading it back
    // gives null and "off" rather than a failure.
    skin->SetSubTexmap(40, m);
    EXPECT_EQ(skin->GetSubTexmap(40), nullptr);
    EXPECT_EQ(skin->SubTexmapOn(40), 0);
    // The state tells three cases apart: 0 for an empty slot, 1 for a map that is switched off, 2
    // for a map that is on. SubTexmapOn is 1 just in the last of them.
    EXPECT_EQ(skin->subMapState(3), 0);
    EXPECT_EQ(skin->SubTexmapOn(3), 0);
    skin->SetSubTexmap(3, m);
    EXPECT_EQ(spb->GetReferenceTarget(Skin::texmapSss1Radius), m);
    EXPECT_EQ(skin->subMapState(3), 2);
    EXPECT_EQ(skin->SubTexmapOn(3), 1);
    // Switching the slot off leaves its map in place, which is why the state drops to 1 and not to
    // 0.
    spb->SetValue(Skin::texmapOnSss1Radius, 0, FALSE);
    EXPECT_EQ(skin->subMapState(3), 1);
    EXPECT_EQ(skin->SubTexmapOn(3), 0);
    // The same index means a different parameter in each material: slot 3 is the first scattering
    // radius in the skin and the IOR in the hair.
    hair->SetSubTexmap(3, m);
    EXPECT_EQ(hpb->GetReferenceTarget(Hair::texmapIor), m);
}

TEST_F(HairSkinMtlTest, BlocksHaveTheDeclaredRangesAndDimensions) {
    const ParamDef& bump = spb->GetParamDef(Skin::mapamountBump);
    EXPECT_EQ(bump.range_low.f, -99.f);
    EXPECT_EQ(bump.range_high.f, 99.f);
    // The bump amount runs from -99 to 99 and is therefore not shown as a percentage, unlike the
    // skin colour and melanin amounts.
    EXPECT_NE(bump.dim, stdPercentDim);
    EXPECT_EQ(spb->GetParamDef(Skin::mapamountSkinColor).dim, stdPercentDim);
    EXPECT_EQ(hpb->GetParamDef(Hair::mapamountBump).range_low.f, -99.f);
    EXPECT_EQ(hpb->GetParamDef(Hair::mapamountMelanin).dim, stdPercentDim);
    EXPECT_EQ(spb->GetParamDef(Skin::sssMode).range_high.i, 1);
    EXPECT_EQ(spb->GetInt(Skin::gBufferOverride, 0), -1);
    // The red default is 143 / 255 = 0.560784.
    EXPECT_NEAR(spb->GetColor(Skin::skinColor, 0).r, 0.560784f, 1e-6f);
    // Angles are stored in radians: 0.0349066 is 2 degrees, 2 × π / 180.
    EXPECT_NEAR(hpb->GetFloat(Hair::highlightShift, 0), 0.0349066f, 1e-7f);
    EXPECT_EQ(hpb->GetParamDef(Hair::highlightShift).dim, stdAngleDim);
}

TEST_F(HairSkinMtlTest, SkinTellsOfDisplacementChanges) {
    TestMap* displacement = map();
    TestMap* other = map();
    // One change to a skin material: the displacement switch, the parameter to change with its new
    // map, whether the displacement map also sits in the overall colour beforehand, and whether a
    // notice is expected. The value is null for the row that changes a number.
    struct Case {
        const char* name;
        bool on;
        ParamID changed;
        Texmap* value;
        bool shared;
        bool sent;
    };
    // The displacement map is in place (and also in "Overall color" when shared) before the change.
    const std::vector<Case> cases = {
        {"the displacement map, on", true, Skin::texmapDisplace, displacement, false, true},
        {"the displacement map, off", false, Skin::texmapDisplace, displacement, false, false},
        {"overall colour given the displacement map", true, Skin::texmapSkinColor, displacement, false, true},
        {"the shared map replaced in overall colour", true, Skin::texmapSkinColor, other, true, false},
        {"a value", true, Skin::skinLevel, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each row keeps maps and switches of earlier rows from affecting the
        // notice.
        auto* m = makeOf<SkinMtl>(SKIN_ID);
        IParamBlock2* p = m->GetParamBlock(0);
        p->SetValue(Skin::texmapOnDisplace, 0, c.on ? TRUE : FALSE);
        // When the displacement map is itself the change, its slot has to stay empty until the
        // listener is attached.
        if (c.changed != Skin::texmapDisplace) {
            p->SetValue(Skin::texmapDisplace, 0, displacement);
        }
        if (c.shared) {
            p->SetValue(Skin::texmapSkinColor, 0, displacement);
        }
        // Attached after the preparation, so that the notices sent while the maps were put in
        // place are not counted.
        Listener listener(m);
        // The level is a float parameter and needs its own call, as the other rows pass a map.
        if (c.changed == Skin::skinLevel) {
            p->SetValue(Skin::skinLevel, 0, 0.5f);
        } else {
            p->SetValue(c.changed, 0, c.value);
        }
        // Tests for at least one notice, not for an exact number, so a change that is announced
        // more than once still passes.
        EXPECT_EQ(listener.count(Tulmar::Vantor::REFMSG_DISPLACEMENT_CHANGED) > 0, c.sent);
    }
    Listener hairListener(hair);
    hpb->SetValue(Hair::texmapTint, 0, displacement);
    EXPECT_EQ(hairListener.count(Tulmar::Vantor::REFMSG_DISPLACEMENT_CHANGED), 0) << "hair has no displacement";
}

TEST_F(HairSkinMtlTest, ViewportTexturesBlendTheMapWithTheColour) {
    // A material with the ids of its viewport map, that map's amount and the colour it is blended
    // with. The same steps then serve both materials.
    struct Case {
        const char* name;
        ::Mtl* mtl;
        ParamID texmap;
        ParamID amount;
        ParamID color;
    };
    const Case cases[] = {
        {"hair tint", hair, Hair::texmapTint, Hair::mapamountTint, Hair::colorTint},
        {"skin colour", skin, Skin::texmapSkinColor, Skin::mapamountSkinColor, Skin::skinColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IParamBlock2* p = c.mtl->GetParamBlock(0);
        TestMap* colorMap = map();
        // The interval decides when a texture is made again: time 50 below falls inside it and
        // time 200 outside.
        colorMap->validity = Interval(0, 100);
        p->SetValue(c.texmap, 0, colorMap);
        // At 0.25 the map gives a quarter and the white colour three quarters, and 0.75 × 255 is
        // the 191.25 in the formula below. A map byte of 100 would thus give 25 + 191.25 = 216.25,
        // stored as 216.
        p->SetValue(c.amount, 0, 0.25f);
        p->SetValue(c.color, 0, WHITE);
        auto* display = static_cast<ITextureDisplay*>(c.mtl->GetInterface(ITEXTURE_DISPLAY_INTERFACE_ID));
        ASSERT_NE(display, nullptr);
        MaxStandIn::RecordingTexHandleMaker updater;
        display->SetupTextures(0, updater);
        ASSERT_EQ(updater.textures.size(), 1u);
        // v × 0.25 + 191.25, truncated and clamped; alpha kept.
        const std::vector<BYTE> expected = {191, 216, 255, 7, 201, 201, 201, 9};
        EXPECT_EQ(updater.textures[0].pixels, expected);
        ASSERT_EQ(updater.channels.size(), 1u);
        EXPECT_EQ(updater.channels[0].channel, 0);
        // The updater keeps its record across the calls, so an unchanged count of 1 means that the
        // first texture was reused, and 2 that a new one was made.
        display->SetupTextures(50, updater);
        EXPECT_EQ(updater.textures.size(), 1u) << "inside the interval";
        display->SetupTextures(200, updater);
        EXPECT_EQ(updater.textures.size(), 2u) << "outside the interval";
    }
}

/// Every rollout of a material's block, the one with the highest map id standing in for the material editor's
/// window.
class MaterialRollouts : public BlockRollouts {
public:
    // The base class is built before the editor member, so the maps are filled when the last one
    // is taken for its window. They must not be empty. The material's dialog is created on that
    // window afterwards, and painting comes last so that the controls show the current values.
    explicit MaterialRollouts(::Mtl* mtl)
        : BlockRollouts(mtl->GetParamBlock(0))
        , editor(maps.rbegin()->second->GetHWnd()) {
        mtl->CreateParamDlg(editor, nullptr);
        paint();
    }
    // Gets the drag manager of a custom button. The button interface is released again here, as
    // GetICustButton requires, while the manager is used by the caller after that, so it has to
    // outlive the interface.
    DADMgr* dragManager(const MapID id, const int control) {
        ICustButton* button = GetICustButton(item(id, control));
        DADMgr* drag = button->GetDADMgr();
        ReleaseICustButton(button);
        return drag;
    }

    // The window to which the dialog is expected to post its browse requests.
    HWND editor;
};

// Takes each button through its life: empty, filled, switched off, given a map by dragging, and
// clicked. The rows name different slots, so a material that comes up twice still starts with an
// empty button.
TEST_F(HairSkinMtlTest, SmallButtonsFollowTheirSlotsTakeMapsAndAskForBrowsing) {
    struct Case {
        const char* name;
        ::Mtl* mtl;
        ParamID texmap;
        ParamID enable;
        int button;
        int subMap;
    };
    const Case cases[] = {
        {"hair melanin", hair, Hair::texmapMelanin, Hair::texmapOnMelanin, 6633, 9},
        {"hair IOR", hair, Hair::texmapIor, Hair::texmapOnIor, 6544, 3},
        {"skin second radius", skin, Skin::texmapSss2Radius, Skin::texmapOnSss2Radius, 6577, 6},
        {"skin first IOR", skin, Skin::texmapReflection1Ior, Skin::texmapOnReflection1Ior, 6557, 13},
        {"skin displacement", skin, Skin::texmapDisplace, Skin::texmapOnDisplace, 6799, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialRollouts rollouts(c.mtl);
        IParamBlock2* p = c.mtl->GetParamBlock(0);
        // The label mirrors the slot: a blank without a map, "M" with a map that is on, "m" with
        // one that is off. The rollout is open throughout, so the label has to follow the block's
        // changes.
        EXPECT_EQ(rollouts.buttonText(54, c.button), MSTR(L" "));
        p->SetValue(c.texmap, 0, map());
        EXPECT_EQ(rollouts.buttonText(54, c.button), MSTR(L"M"));
        p->SetValue(c.enable, 0, FALSE);
        EXPECT_EQ(rollouts.buttonText(54, c.button), MSTR(L"m"));

        DADMgr* drag = rollouts.dragManager(54, c.button);
        ASSERT_NE(drag, nullptr);
        // The drag manager takes a texture map and refuses a material, judged by the class id
        // alone, as the other arguments are the same in both calls.
        EXPECT_FALSE(drag->OkToDrop(nullptr, nullptr, nullptr, POINT{}, MATERIAL_CLASS_ID, FALSE));
        EXPECT_TRUE(drag->OkToDrop(nullptr, nullptr, nullptr, POINT{}, TEXMAP_CLASS_ID, FALSE));
        TestMap* dropped = map();
        drag->Drop(dropped, nullptr, POINT{}, TEXMAP_CLASS_ID, nullptr, FALSE);
        EXPECT_EQ(p->GetReferenceTarget(c.texmap), dropped);
        // Dragging out of the button has to offer the very map that was dropped, not a copy.
        EXPECT_EQ(drag->GetInstance(nullptr, POINT{}, TEXMAP_CLASS_ID), dropped);

        // Posted messages pile up over the rows, so the check is made against the count taken just
        // before the click.
        const size_t before = WinApiStandIn_postedMessages().size();
        // A click as the dialog receives it: the control's id in the low word and BN_CLICKED in
        // the high word.
        SendMessageW(rollouts.maps.at(54)->GetHWnd(), WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
        const std::vector<MSG> posted = WinApiStandIn_postedMessages();
        ASSERT_EQ(posted.size(), before + 1);
        EXPECT_EQ(posted.back().hwnd, rollouts.editor);
        EXPECT_EQ(posted.back().message, UINT(WM_USER + 0x4002));
        // The request carries the sub-map's index, not the button's control id, together with the
        // material it belongs to.
        EXPECT_EQ(posted.back().wParam, WPARAM(c.subMap));
        EXPECT_EQ(posted.back().lParam, LPARAM(c.mtl));
        SendMessageW(rollouts.maps.at(54)->GetHWnd(), WM_COMMAND, MAKEWPARAM(6474, BN_CLICKED), 0);
        EXPECT_EQ(WinApiStandIn_postedMessages().size(), before + 1) << "not a small button";
    }
}

TEST_F(HairSkinMtlTest, AnotherMaterialsChangeKeepsTheButtons) {
    MaterialRollouts rollouts(hair);
    // The changed materials are new ones of both classes, while the rollout shows the fixture's
    // hair. Its labels must stay blank, so a change has to be matched to the material and not just
    // to its class or parameter.
    makeOf<HairMtl>(HAIR_ID)->GetParamBlock(0)->SetValue(Hair::texmapMelanin, 0, map());
    EXPECT_EQ(rollouts.buttonText(54, 6633), MSTR(L" "));
    makeOf<SkinMtl>(SKIN_ID)->GetParamBlock(0)->SetValue(Skin::texmapSkinColor, 0, map());
    EXPECT_EQ(rollouts.buttonText(54, 6478), MSTR(L" "));
}

TEST_F(HairSkinMtlTest, TheSkinWaterLevelSpinnerFollowsItsSwitch) {
    MaterialRollouts rollouts(skin);
    EXPECT_FALSE(IsWindowEnabled(rollouts.item(54, 6796)));
    EXPECT_TRUE(IsWindowEnabled(rollouts.item(54, 6766)));
    spb->SetValue(Skin::displaceWaterLevelOn, 0, TRUE);
    // The switch shows in the controls after a repaint, so it is asked for before the state is
    // read.
    rollouts.paint();
    EXPECT_TRUE(IsWindowEnabled(rollouts.item(54, 6796)));
    spb->SetValue(Skin::displaceWaterLevelOn, 0, FALSE);
    rollouts.paint();
    EXPECT_FALSE(IsWindowEnabled(rollouts.item(54, 6796)));
    EXPECT_TRUE(IsWindowEnabled(rollouts.item(54, 6766))) << "the edit box keeps its state";
}

TEST_F(HairSkinMtlTest, OnlyTheSkinAdvancedRolloutOpensClosed) {
    for (const ParamBlockRollout& rollout : spb->GetDesc()->Rollouts()) {
        // Comparing the two conditions checks both directions: rollout 34 has to open closed, and
        // the others have to open unfolded.
        EXPECT_EQ((rollout.rollupFlags & APPENDROLL_CLOSED) != 0, rollout.mapId == 34) << rollout.mapId;
    }
    for (const ParamBlockRollout& rollout : hpb->GetDesc()->Rollouts()) {
        EXPECT_EQ(rollout.rollupFlags & APPENDROLL_CLOSED, 0) << rollout.mapId;
    }
}

} // namespace
