/*
 * Opens the rollouts of the render elements in the render setup dialog and checks that template,
 * title, controls and parameter block belong together. A test makes an element, shows its rollout,
 * then either changes the block and looks at the controls or works a control and looks at the
 * block. Controls and parameters are addressed by their numeric ids, so a changed dialog template
 * or block has to be matched here. After a change to the block the tests send WM_PAINT themselves
 * before they read whether controls are enabled. Message boxes are answered from a script filled
 * before the click that raises them.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/renderElements/ElementDialogs.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"

#include "VantorMaxShared/RendererBackground.h"

#include "tulmar/win/ComboBoxWrapper.h"
#include "tulmar/win/Module.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/MessageDialog.h"
#include "winapi/UiStandIn.h"

#include <string>
#include <vector>

namespace Tulmar::Vantor {

namespace {

// Fixture that adds access to the rollouts. The helpers work on the window of the rollout that is
// open now, so a handle from `open` is of use only until the dialog closes or another element is
// selected.
class ElementRolloutTest : public ElementsFixture {
public:
    void SetUp() override {
        ElementsFixture::SetUp();
        moduleInstance = WinApi::getMyModuleHandle();
    }
    void TearDown() override {
        // The dialog closes before the base fixture is torn down, so no rollout is left open while
        // the objects it shows go away.
        GetCOREInterface()->CancelRenderDialog();
        ElementsFixture::TearDown();
    }
    /// The element's rollout as the render setup dialog's element page shows it: the dialog opens, the element is
    /// selected in its list and opens its own rollout, which must be made from template `dialog`.
    HWND open(RenderElementBase* element, const int dialog) {
        GetCOREInterface()->OpenRenderDialog();
        for (int i = 0; i < manager().NumRenderElements(); ++i) {
            // The element must already be in the scene's list, as `newElement` leaves it when
            // called without `false`; otherwise nothing is selected here.
            if (manager().GetRenderElement(i) == element) {
                MaxStandIn::renderSetupSelectElement(i);
            }
        }
        IParamMap2* const map = rolloutMap();
        if (map == nullptr) {
            // ASSERT macros cannot be used in a function that returns a value, so this records a
            // failure and returns null; the callers that go on to use the window assert on that.
            ADD_FAILURE() << "no rollout opened";
            return nullptr;
        }
        EXPECT_EQ(map->GetIRollup()->GetPanel(map->GetHWnd())->GetResID(), DWORD(dialog));
        return map->GetHWnd();
    }
    /// The map of the selected element's rollout; null when none opened.
    static IParamMap2* rolloutMap() {
        // The cast gives null both when there is no element page and when the page is not built
        // from parameter maps, so an element without a rollout ends up as null too.
        auto* const page = dynamic_cast<IAutoEParamDlg*>(MaxStandIn::renderSetupElementDialog());
        return page != nullptr ? page->GetMap(0) : nullptr;
    }
    static std::wstring text(const HWND hwnd, const int id) {
        wchar_t buffer[256] = {};
        // Text longer than 255 characters is cut; if nothing is written, the zeroed buffer gives
        // an empty string.
        GetWindowTextW(GetDlgItem(hwnd, id), buffer, 256);
        return buffer;
    }
    static bool enabled(const HWND hwnd, const int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != FALSE; }
    // Sends the dialog the notification that a click would cause, without touching the control.
    // The control's own check state does not change, so a test that depends on it must set it
    // first.
    static void click(const HWND hwnd, const int id) {
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(hwnd, id)));
    }
};

TEST_F(ElementRolloutTest, MaskRowsFollowTheModeAndShowTheirListSummaries) {
    RenderElementBase* const mask = newElement(renderElementIndex(L"VMasking_Mask"));
    const HWND hwnd = open(mask, 2267);
    ASSERT_NE(hwnd, nullptr);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    // In the initial mode the mono row's list button 2196 is enabled and the RGB row's 2206 is
    // not; setting parameter 203 to 1 below swaps them.
    EXPECT_TRUE(enabled(hwnd, 2196));
    EXPECT_FALSE(enabled(hwnd, 2206));
    // The expected text comes from the same formatter the summary uses, so this checks that the
    // button shows lists 208 and 232, not how the summary is worded.
    EXPECT_EQ(text(hwnd, 2196), std::wstring(formatNodeListSummary(mask->GetParamBlock(0), 208, 232, u"object",
                                                                   u"objects")
                                                 .toWide()));

    // Picking in the mono row, then switching to RGB, ends that pick mode.
    ICustButton* const pick = GetICustButton(GetDlgItem(hwnd, 2195));
    // The pick button has to look pressed before `click`, which sends only the notification.
    pick->SetCheck(TRUE);
    ReleaseICustButton(pick);
    click(hwnd, 2195);
    // Proves that a pick mode really started; without this, the later check for null could pass
    // for the wrong reason.
    EXPECT_NE(GetCOREInterface()->GetCurPickMode(), nullptr);
    blockOf(mask).SetValue(203, 0, 1);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(GetCOREInterface()->GetCurPickMode(), nullptr);
    EXPECT_FALSE(enabled(hwnd, 2196));
    EXPECT_TRUE(enabled(hwnd, 2206));
}

TEST_F(ElementRolloutTest, TexmapListButtonShowsItsSummary) {
    RenderElementBase* const texmap = newElement(renderElementIndex(L"VTexmap"));
    const HWND hwnd = open(texmap, 2270);
    ASSERT_NE(hwnd, nullptr);
    // The list needs its slot before index 0 can be written.
    blockOf(texmap).SetCount(261, 1);
    blockOf(texmap).SetValue(261, 0, GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT)), 0);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(text(hwnd, 2219), std::wstring(formatNodeListSummary(texmap->GetParamBlock(0), 261, 262, u"object",
                                                                   u"objects")
                                                 .toWide()));
}

TEST_F(ElementRolloutTest, LightSelectListsTheRenderersEnvironmentSlots) {
    // Set before the rollout opens, because the combo is filled from these when it is created. The
    // map count and the lengths of both lists are kept equal, here and in the later change to 3.
    settings().setProperty(BackgroundParams::SOURCE, Property(2));
    settings().setProperty(BackgroundParams::MAP_COUNT, Property(2));
    mRenderer->GetParamBlock(0)->SetCount(BackgroundParams::TEXMAP_LIST, 2);
    mRenderer->GetParamBlock(0)->SetCount(BackgroundParams::COLOR_LIST, 2);
    RenderElementBase* const element = newElement(renderElementIndex(L"VShading_LightSelect"));
    blockOf(element).SetValue(754, 0, 1);
    const HWND hwnd = open(element, 2506);
    ASSERT_NE(hwnd, nullptr);
    const WinApi::ComboBoxWrapper combo = WinApi::ComboBoxWrapper::fromChild(WindowHandle(hwnd), 13805);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.text(0), Optional<String>(String(u"None")));
    // The combo selects by item data, which is the slot index stored in parameter 754: 1 was
    // written above, so the item with data 1 is current.
    EXPECT_EQ(combo.selectedData(), Optional<i64>(1));

    // With 752 and 753 still off, control 2436 is usable and the environment combo 13805 is not.
    // Once both are on, 2436 and the check box 13806 are disabled and the combo becomes usable.
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_TRUE(enabled(hwnd, 2436));
    EXPECT_FALSE(enabled(hwnd, 13805));
    blockOf(element).SetValue(752, 0, 1);
    blockOf(element).SetValue(753, 0, 1);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_FALSE(enabled(hwnd, 2436));
    EXPECT_FALSE(enabled(hwnd, 13806));
    EXPECT_TRUE(enabled(hwnd, 13805));

    settings().setProperty(BackgroundParams::MAP_COUNT, Property(3));
    mRenderer->GetParamBlock(0)->SetCount(BackgroundParams::TEXMAP_LIST, 3);
    mRenderer->GetParamBlock(0)->SetCount(BackgroundParams::COLOR_LIST, 3);
    // A rollout that is already open does not have to be reopened: this call refills its combo
    // from the renderer's block, and the wrapper made earlier sees the third item.
    refreshLightSelectDialog(mRenderer->GetParamBlock(0));
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(ElementRolloutTest, MultipleMapsButtonAsksToSwitchTheMode) {
    // Must stay alive for the whole test, since it covers the answers pushed as well as the record
    // of the boxes shown.
    const Wx::ScopedDialogScript script;
    RenderElementBase* const element = newElement(renderElementIndex(L"VShading_LightSelect"));
    const HWND hwnd = open(element, 2506);
    ASSERT_NE(hwnd, nullptr);
    // The answer is queued before the click, because the box opens and is answered inside the
    // SendMessage call.
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::NO.id()));
    click(hwnd, 13766);
    // No leaves the mode as it was; the Yes further down changes it from 0 to 2.
    EXPECT_EQ(settings().getProperty(SettingId::BG_SOURCE).asInt(), 0);
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::YES.id()));
    click(hwnd, 13766);
    EXPECT_EQ(settings().getProperty(SettingId::BG_SOURCE).asInt(), 2);
    {
        // The button then shows the settings' environment maps dialog.
        const SharedPtr<EnvironmentDialog> environment = EnvironmentDialog::getShared(hwnd, settings());
        ASSERT_NE(environment->window(), nullptr);
        EXPECT_TRUE(IsWindowVisible(environment->window()));
    }
    const Stack<Wx::DialogRecord> shown = Wx::DialogScript::shown();
    // One box for No and one for Yes. The count is checked again at the end, where it must still
    // be 2.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, String(u"Switch to multiple environment maps mode?"));
    EXPECT_EQ(shown[0].icon, 4);

    // Without the plug-in's renderer the button does nothing and the combo stays empty.
    GetCOREInterface()->CancelRenderDialog();
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    const HWND other = open(element, 2506);
    EXPECT_EQ(WinApi::ComboBoxWrapper::fromChild(WindowHandle(other), 13805).count(), 0);
    click(other, 13766);
    EXPECT_EQ(Wx::DialogScript::shown().size(), 2);
}

TEST_F(ElementRolloutTest, AnElementAddedInTheRenderSetupOpensItsRolloutAndItsControlsWriteItsBlock) {
    // How the control of a case is operated: CHECK and RADIO are clicked and ignore `input`, SPIN
    // is dragged to it, and COMBO takes it as an item index.
    enum class Kind { CHECK, RADIO, SPIN, COMBO };
    // One element class with the rollout it must open and one control to try. `expected` is the
    // value of `param` afterwards; it is a float so that one field serves both float and integer
    // parameters.
    struct Case {
        const wchar_t* className;
        int dialog;
        const wchar_t* title;
        Kind kind;
        int control;
        ParamID param;
        float input; // the spinner's value or the combo's item
        float expected;
    };
    // Several classes share a template and differ in title: 2505 serves Direct lighting as well as
    // Denoising. An expected 0 after a click on a check box means that the parameter was on to
    // begin with, as for 563; an expected 1 means it was off.
    const Case cases[] = {
        {L"VESSENTIAL_Direct", 2505, L"Direct lighting", Kind::CHECK, 2413, 563, 0, 0},
        {L"VESSENTIAL_Indirect", 2505, L"Indirect lighting", Kind::CHECK, 2413, 563, 0, 0},
        {L"VESSENTIAL_Reflect", 2505, L"Reflection", Kind::CHECK, 2413, 563, 0, 0},
        {L"VESSENTIAL_Refract", 2505, L"Refraction", Kind::CHECK, 2413, 563, 0, 0},
        {L"VESSENTIAL_Translucency", 2505, L"Translucency", Kind::CHECK, 2413, 563, 0, 0},
        {L"VMasking_ID", 2266, L"Masking by ID", Kind::RADIO, 2093, 600, 0, 1},
        {L"VMasking_Mask", 2267, L"Vantor Mask element", Kind::CHECK, 2200, 205, 0, 1},
        {L"VShading_Components", 2265, L"Shading components", Kind::CHECK, 2387, 620, 0, 0},
        {L"VShading_Shadows", 2505, L"Denoising", Kind::CHECK, 2413, 563, 0, 0},
        {L"VTexmap", 2270, L"Texmap Render Element", Kind::CHECK, 2239, 263, 0, 1},
        {L"VGeometry_ZDepth", 2272, L"Vantor Z-depth", Kind::CHECK, 2340, 198, 0, 1},
        {L"VGeometry_UvwCoords", 2271, L"Vantor UVW Coords", Kind::SPIN, 2223, 202, 7, 7},
        {L"VShading_SourceColor", 2269, L"Source (Raw) Color", Kind::RADIO, 2232, 605, 0, 1},
        {L"VShading_Albedo", 2285, L"Albedo render element", Kind::SPIN, 2515, 801, 0.5f, 0.5f},
        {L"VShading_RawComponent", 2268, L"Raw component render element", Kind::RADIO, 2167, 607, 0, 2},
        {L"VESSENTIAL_Volumetrics", 2505, L"Volumetrics", Kind::CHECK, 2413, 563, 0, 0},
        {L"VShading_Beauty", 2384, L"Beauty", Kind::SPIN, 2402, 700, 0.25f, 0.25f},
        {L"VInfo_SamplingFocus", 2503, L"Sampling focus", Kind::SPIN, 2404, 701, 2, 2},
        {L"VGeometry_Velocity", 2504, L"Velocity", Kind::COMBO, 2409, 72, 0, 0},
        {L"VShading_BloomGlare", 2510, L"Bloom and glare", Kind::CHECK, 2432, 704, 0, 0},
        {L"VShading_LightSelect", 2506, L"Light Select Render Element", Kind::CHECK, 13806, 752, 0, 1},
        {L"VShading_LightMix", 2510, L"Light Mix", Kind::CHECK, 2431, 703, 0, 0},
        {L"VShading_Caustics", 2554, L"Caustics", Kind::CHECK, 13758, 852, 0, 0},
    };
    // Opened once for all cases, so each element is added while the rollout of the one before is
    // still showing.
    GetCOREInterface()->OpenRenderDialog();
    for (const Case& c : cases) {
        const std::string name = String(c.className).asUtf8();
        // Made with `false` because the dialog itself is to add the element to the scene in the
        // next step.
        RenderElementBase* const element = newElement(renderElementIndex(c.className), false);
        ASSERT_TRUE(MaxStandIn::renderSetupAddElement(element)) << name;
        IParamMap2* const map = rolloutMap();
        ASSERT_NE(map, nullptr) << name;
        // Guards against looking at the previous element's rollout, which could have the same
        // template.
        EXPECT_EQ(map->GetParamBlock(), element->GetParamBlock(0)) << name;
        const HWND hwnd = map->GetHWnd();
        IRollupWindow* const rollup = map->GetIRollup();
        EXPECT_EQ(rollup->GetPanel(hwnd)->GetResID(), DWORD(c.dialog)) << name;
        EXPECT_EQ(std::wstring(rollup->GetPanelTitle(rollup->GetPanelIndex(hwnd)).data()), c.title) << name;

        const HWND control = GetDlgItem(hwnd, c.control);
        switch (c.kind) {
        case Kind::CHECK:
        case Kind::RADIO:
            // BM_CLICK goes to the control, which changes its own state and then notifies the
            // dialog, so unlike `click` it covers the whole path from the button to the block.
            SendMessageW(control, BM_CLICK, 0, 0);
            break;
        case Kind::SPIN:
            EXPECT_TRUE(MaxStandIn::dragSpinner(control, {c.input})) << name;
            break;
        case Kind::COMBO:
            EXPECT_TRUE(WinApiStandIn_chooseComboBoxItem(control, int(c.input))) << name;
            break;
        }
        IParamBlock2& block = blockOf(element);
        // The parameter's declared type picks the getter: 801 is a float and is compared with 0.5,
        // while 202 is an integer and its 7 is compared as an int.
        if (block.GetDesc()->GetParamDef(c.param).type == TYPE_FLOAT) {
            EXPECT_FLOAT_EQ(block.GetFloat(c.param, 0), c.expected) << name;
        } else {
            EXPECT_EQ(block.GetInt(c.param, 0), int(c.expected)) << name;
        }
    }
}

TEST_F(ElementRolloutTest, EveryRolloutTheBlocksNameOpensAndElementsWithoutOneOpenNothing) {
    GetCOREInterface()->OpenRenderDialog();
    // Runs over the class indices instead of a list of names, so what to expect comes from each
    // class's own block description.
    for (i32 i = 0; i < 34; ++i) {
        auto* const desc = static_cast<RenderElementClassDescBase*>(renderElementClassDesc(i));
        const std::string name = desc->className().asUtf8();
        RenderElementBase* const element = newElement(i, false);
        ASSERT_TRUE(MaxStandIn::renderSetupAddElement(element)) << name;
        const std::vector<ParamBlockRollout>& rollouts = desc->blockDesc().Rollouts();
        IParamMap2* const map = rolloutMap();
        if (rollouts.empty()) {
            // The dialog is still open from the previous element, so null here also shows that the
            // earlier rollout has been taken down.
            EXPECT_EQ(map, nullptr) << name;
            continue;
        }
        ASSERT_NE(map, nullptr) << name << " names template " << rollouts[0].dialogId;
        // Only the first rollout of a block is compared, since `rolloutMap` returns map 0 of the
        // page.
        EXPECT_EQ(map->GetIRollup()->GetPanel(map->GetHWnd())->GetResID(), DWORD(rollouts[0].dialogId)) << name;
    }
}

TEST_F(ElementRolloutTest, FixedCombosShowTheirTexts) {
    struct Case {
        const wchar_t* className;
        int dialog;
        int combo;
        std::vector<std::wstring> texts;
    };
    const Case cases[] = {
        {L"VMasking_Mask", 2267, 2201, {L"Union (OR)", L"Intersection (AND)"}},
        {L"VGeometry_Velocity", 2504, 2409, {L"World", L"Camera"}},
    };
    for (const Case& c : cases) {
        const HWND hwnd = open(newElement(renderElementIndex(c.className)), c.dialog);
        ASSERT_NE(hwnd, nullptr);
        std::vector<std::wstring> texts;
        const HWND combo = GetDlgItem(hwnd, c.combo);
        for (int i = 0; i < int(SendMessageW(combo, CB_GETCOUNT, 0, 0)); ++i) {
            wchar_t text[64] = {};
            // CB_GETLBTEXT is not told the size of the buffer, so the buffer must be larger than
            // the longest item; the longest text expected here has 18 characters.
            SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            texts.emplace_back(text);
        }
        // Comparing whole vectors also fails on a changed order or an extra item.
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(ElementRolloutTest, BlocksCarryTheirLocalNames) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"VESSENTIAL_Direct", L"DirectPb"},
        {L"VMasking_Mask", L"Mask PB"},
        {L"VShading_LightSelect", L"LightSelect RE paramblock"},
        {L"VGeometry_NormalsDiscrepancy", L"Normals discrepancy PB"},
    };
    for (const auto& [className, localName] : cases) {
        auto* const desc =
            static_cast<RenderElementClassDescBase*>(renderElementClassDesc(renderElementIndex(className)));
        // `local_name` is a string resource id, so the class description has to look it up before
        // it can be compared.
        EXPECT_EQ(std::wstring(desc->GetRsrcString(desc->blockDesc().local_name)), localName);
    }
}

} // namespace

} // namespace Tulmar::Vantor
