// The physical material's four rollouts in the dialog model: small map buttons, the enable rules
// and the hidden development controls.

#include "MtlFixture.h"

#include "VantorMaxUtils/Mtl/MtlDlgProc.h"

#include "maxsdk/ParamMap.h"

#include "tulmar/core/DebugLogger.h"
#include "winapi/UiStandIn.h"

#include <map>
#include <set>

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::MtlParam;

// Ties a parameter map ID of the block to the dialog resource that shows it.
struct Rollout {
    MapID mapId;
    int dialog;
};
// The order matters: open() pairs entry i with procedure i of mtlDlgProcs(), so a change of order
// in one needs the same change in the other.
constexpr Rollout ROLLOUTS[] = {{54, 5589}, {38, 5775}, {85, 5590}, {44, 5591}};

// Opens all four rollouts on the fixture's material before each test and keeps them by map ID. The
// dialog procedures remember the material they were opened for, so only one material is shown at a
// time, and open() switches to another.
class MtlRolloutTest : public MtlFixture {
protected:
    void SetUp() override {
        // The window model is reset and the custom controls are registered before any dialog is
        // created, since the dialogs contain such controls.
        WinApiStandIn_reset();
        InitCustomControls(Tulmar::Vantor::moduleInstance);
        MtlFixture::SetUp();
        open(mtl);
    }
    void TearDown() override {
        // The rollouts have to go while their windows still exist, so closing comes before the
        // reset. The development flag outlives the fixture and is put back for the next test.
        close();
        setDevelopmentEnviro(false);
        WinApiStandIn_reset();
    }

    void open(Tulmar::Vantor::Mtl* m) {
        // Ends the previous set first, so the shared procedures are never attached to two sets of
        // windows.
        close();
        IParamBlock2* block = m->GetParamBlock(0);
        const std::array<MtlDlgProc*, 4> procs = mtlDlgProcs();
        for (size_t i = 0; i < 4; ++i) {
            IParamMap2* map =
                CreateCPParamMap2(ROLLOUTS[i].mapId, block, GetCOREInterface(), Tulmar::Vantor::moduleInstance,
                                  MAKEINTRESOURCEW(ROLLOUTS[i].dialog), L"", 0, procs[i]);
            // A failed assertion leaves only this function, not the test. The missing rollout then
            // shows up as an exception from window().
            ASSERT_NE(map, nullptr) << ROLLOUTS[i].dialog;
            maps[ROLLOUTS[i].mapId] = map;
        }
        // The "Maps" rollout stands in for the material editor's window.
        m->CreateParamDlg(window(44), nullptr);
        // SendMessageW returns after the message is handled, so whatever the procedures do on
        // painting is done when open() returns.
        paintAll();
    }
    // Does nothing when no rollout is open, which is the case on the first open(). Clearing the
    // table keeps destroyed maps from being painted or closed again.
    void close() {
        for (auto& [id, map] : maps) {
            DestroyCPParamMap2(map);
        }
        maps.clear();
    }
    // Throws std::out_of_range for an ID that is not open, instead of adding a null entry as
    // operator[] would.
    HWND window(const MapID id) { return maps.at(id)->GetHWnd(); }
    HWND item(const MapID id, const int control) { return GetDlgItem(window(id), control); }
    bool enabled(const MapID id, const int control) { return IsWindowEnabled(item(id, control)) != FALSE; }
    MSTR buttonText(const MapID id, const int control) {
        ICustButton* button = GetICustButton(item(id, control));
        MSTR text;
        button->GetText(text);
        // Each GetICustButton needs its release. The text has been fetched by then.
        ReleaseICustButton(button);
        return text;
    }
    void paintAll() {
        for (auto& [id, map] : maps) {
            SendMessageW(map->GetHWnd(), WM_PAINT, 0, 0);
        }
    }

    std::map<MapID, IParamMap2*> maps;
};

TEST_F(MtlRolloutTest, EachRolloutGetsTheButtonsOfItsSlots) {
    // Of the 26 slots probed, 19 have a small button: 13 in rollout 54, 5 in 38 and 1 in 85.
    // Rollout 44 has none, and slots 13, 18, 19 and 22 to 25 appear nowhere.
    const std::map<MapID, std::set<int>> expected = {
        {54, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}}, {38, {15, 16, 17, 20, 21}}, {85, {12}}, {44, {}}};
    for (MtlDlgProc* proc : mtlDlgProcs()) {
        std::set<int> buttons;
        for (int i = 0; i < 26; ++i) {
            if (proc->button(i)) {
                buttons.insert(i);
            }
        }
        EXPECT_EQ(buttons, expected.at(proc->mapId())) << proc->mapId();
        EXPECT_EQ(proc->material(), mtl);
    }
    // An empty slot shows a single space, not an empty text.
    EXPECT_EQ(buttonText(54, 5502), MSTR(L" "));
}

TEST_F(MtlRolloutTest, ButtonsFollowTheirSlotOfTheirOwnMaterialOnly) {
    // The block is written directly and nothing is repainted by the test, so the buttons must
    // follow the change by themselves. A capital M means a map in use, a small m one that is
    // switched off.
    pb->SetValue(texmapIor, 0, map());
    EXPECT_EQ(buttonText(54, 5502), MSTR(L"M"));
    pb->SetValue(texmapOnIor, 0, FALSE);
    EXPECT_EQ(buttonText(54, 5502), MSTR(L"m"));
    pb->SetValue(texmapSssAmount, 0, map());
    EXPECT_EQ(buttonText(38, 5511), MSTR(L"M"));
    pb->SetValue(texmapSelfIllum, 0, map());
    EXPECT_EQ(buttonText(85, 5506), MSTR(L"M"));

    // This material is never opened. The rollouts still show the first one, whose diffuse slot is
    // empty.
    Tulmar::Vantor::Mtl* other = make();
    other->GetParamBlock(0)->SetValue(texmapDiffuse, 0, map());
    EXPECT_EQ(buttonText(54, 5499), MSTR(L" ")) << "another material's change";
}

TEST_F(MtlRolloutTest, ASmallButtonTakesMapsButNoMaterials) {
    ICustButton* button = GetICustButton(item(54, 5501));
    DADMgr* drag = button->GetDADMgr();
    ReleaseICustButton(button);
    ASSERT_NE(drag, nullptr);
    // The super class ID alone separates the two answers; the other arguments are the same.
    EXPECT_TRUE(drag->OkToDrop(nullptr, nullptr, nullptr, POINT{}, TEXMAP_CLASS_ID, FALSE));
    EXPECT_FALSE(drag->OkToDrop(nullptr, nullptr, nullptr, POINT{}, MATERIAL_CLASS_ID, FALSE));
    TestMap* bitmap = map();
    // A drop on the button must reach the block: control 5501 belongs to the Fresnel IOR slot, and
    // the drag manager then offers the same map for dragging out.
    drag->Drop(bitmap, nullptr, POINT{}, TEXMAP_CLASS_ID, nullptr, FALSE);
    EXPECT_EQ(pb->GetReferenceTarget(texmapFresnelIor), bitmap);
    EXPECT_EQ(drag->GetInstance(nullptr, POINT{}, TEXMAP_CLASS_ID), bitmap);
}

TEST_F(MtlRolloutTest, ASmallButtonAsksTheEditorToBrowseForItsSlot) {
    // The list of posted messages is cumulative, so the test counts from here.
    const size_t before = WinApiStandIn_postedMessages().size();
    SendMessageW(window(54), WM_COMMAND, MAKEWPARAM(5357, BN_CLICKED), 0);
    EXPECT_EQ(WinApiStandIn_postedMessages().size(), before) << "no small button";
    SendMessageW(window(54), WM_COMMAND, MAKEWPARAM(5499, BN_CLICKED), 0);
    const std::vector<MSG> posted = WinApiStandIn_postedMessages();
    ASSERT_EQ(posted.size(), before + 1);
    // The request goes to the window handed to CreateParamDlg in open(), not to the rollout that
    // was clicked.
    EXPECT_EQ(posted.back().hwnd, window(44));
    EXPECT_EQ(posted.back().message, UINT(WM_USER + 0x4002));
    EXPECT_EQ(posted.back().wParam, WPARAM(0));
    // wParam carries the slot index, 0 for diffuse. lParam carries the material as ::Mtl*; the
    // cast matters because a base pointer can differ in address from the derived one, and the
    // receiver sees only a number.
    EXPECT_EQ(posted.back().lParam, LPARAM(static_cast<::Mtl*>(mtl)));
}

TEST_F(MtlRolloutTest, ControlsThatDoNotApplyAreGreyedOut) {
    // `set` prepares the block and may be empty. `on` and `off` list controls by rollout and need
    // not be complete: a control in neither list is not checked.
    struct Case {
        const char* name;
        std::function<void(IParamBlock2*)> set;
        std::vector<std::pair<MapID, int>> on;
        std::vector<std::pair<MapID, int>> off;
    };
    // Some cases form pairs. Controls 5357 and 5354 are both enabled by default; thin greys out
    // 5354 and caustics greys out 5357. Media mode 0 is the SSS case, while 7 must behave like the
    // volumetric default.
    const std::vector<Case> cases = {
        {"defaults",
         {},
         {{54, 5256}, {54, 5196}, {54, 5357}, {54, 5354}, {38, 5120}, {38, 5990}, {44, 5542}, {44, 5774}},
         {{54, 5364},
          {54, 6239},
          {54, 5083},
          {54, 5495},
          {54, 5254},
          {38, 5260},
          {38, 5513},
          {85, 5358},
          {85, 6312},
          {44, 5550},
          {44, 5556}}},
        {"SSS",
         [](IParamBlock2* p) { p->SetValue(mediaMode, 0, 0); },
         {{38, 5260}, {38, 5511}, {38, 5167}, {44, 5550}, {44, 5237}, {44, 5562}},
         {{54, 5256},
          {54, 5502},
          {54, 6076},
          {54, 5357},
          {54, 5354},
          {38, 5120},
          {38, 5990},
          {44, 5542},
          {44, 5526},
          {44, 5772}}},
        {"a mode beyond the range counts as volumetric",
         [](IParamBlock2* p) { p->SetValue(mediaMode, 0, 7); },
         {{54, 5256}, {38, 5120}},
         {{38, 5260}}},
        {"thin", [](IParamBlock2* p) { p->SetValue(thin, 0, TRUE); }, {{54, 5357}}, {{54, 5354}}},
        {"caustics", [](IParamBlock2* p) { p->SetValue(caustics, 0, TRUE); }, {{54, 5354}}, {{54, 5357}}},
        {"dispersion", [](IParamBlock2* p) { p->SetValue(refractDispersionEnable, 0, TRUE); }, {{54, 5254}}, {}},
        {"anisotropy value", [](IParamBlock2* p) { p->SetValue(anisotropy, 0, 0.5f); }, {{54, 5083}, {54, 5495}}, {}},
        {"anisotropy map",
         [this](IParamBlock2* p) { p->SetValue(texmapReflectAnisotropy, 0, map()); },
         {{54, 5083}, {54, 5495}},
         {}},
        {"opacity map, switch off",
         [this](IParamBlock2* p) {
             p->SetValue(texmapOpacity, 0, map());
             // The map's presence is what enables the control, even with its switch off.
             p->SetValue(texmapOnOpacity, 0, FALSE);
         },
         {{54, 6239}},
         {}},
        {"water level", [](IParamBlock2* p) { p->SetValue(displacementWaterLevelOn, 0, TRUE); }, {{54, 5364}}, {}},
        {"UVW orientation",
         [](IParamBlock2* p) { p->SetValue(anisotropyOrientationMode, 0, 1); },
         {{85, 6312}},
         {{85, 5358}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material for each case keeps settings from adding up.
        Tulmar::Vantor::Mtl* m = make();
        // Calling an empty std::function would throw, and the defaults case has none.
        if (c.set) {
            c.set(m->GetParamBlock(0));
        }
        // The values are set before opening, so this checks the state the rollouts start in.
        open(m);
        for (const auto& [id, control] : c.on) {
            EXPECT_TRUE(enabled(id, control)) << control;
        }
        for (const auto& [id, control] : c.off) {
            EXPECT_FALSE(enabled(id, control)) << control;
        }
    }
}

TEST_F(MtlRolloutTest, EachRolloutSetsTheTooltipsOfItsOwnParameters) {
    // The spinners of levelDiffuse, mapamountDiffuse, sssRadius and mapamountBump.
    EXPECT_NE(MaxStandIn::tooltipOf(item(54, 5242)).str().find(L"Both the constant color"), std::wstring::npos);
    // Only a fragment is searched for, so the rest of the wording can change without breaking the
    // test.
    EXPECT_NE(MaxStandIn::tooltipOf(item(44, 5209)).str().find(L"The mixing coefficient"), std::wstring::npos);
    EXPECT_NE(MaxStandIn::tooltipOf(item(38, 5264)).str().find(L"subsurface scattering radius"), std::wstring::npos);
    EXPECT_EQ(MaxStandIn::tooltipOf(item(44, 5206)), MSTR()) << "the bump amount has none";
}

TEST_F(MtlRolloutTest, AChangedMediaModeRefreshesTheOpenRollouts) {
    // Opening may already have refreshed the interface, so only the difference counts: none for
    // the SSS level, exactly one for the media mode.
    const int before = pb->GetDesc()->InvalidateUICount();
    pb->SetValue(levelSss, 0, 0.5f);
    EXPECT_EQ(pb->GetDesc()->InvalidateUICount(), before);
    pb->SetValue(mediaMode, 0, 0);
    EXPECT_EQ(pb->GetDesc()->InvalidateUICount(), before + 1);
}

TEST_F(MtlRolloutTest, TheBsdfChoiceIsShownOnlyInTheDevelopmentEnvironment) {
    // The panels are not on screen here: a control's own visibility is its style bit.
    const auto shown = [this](const int control) {
        // IsWindowVisible would also need every parent window to be visible and would answer no
        // for all controls here.
        return (GetWindowLongW(item(85, control), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    EXPECT_TRUE(shown(5365));
    EXPECT_FALSE(shown(5481));
    EXPECT_FALSE(shown(5138));
    setDevelopmentEnviro(true);
    // The rollouts are opened again after the flag changes, so that the procedures set up their
    // controls under the new setting.
    open(mtl);
    EXPECT_TRUE(shown(5481));
    EXPECT_TRUE(shown(5138));
}

} // namespace
