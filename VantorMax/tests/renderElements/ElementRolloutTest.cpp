#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/renderElements/ElementDialogs.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"

#include "VantorMaxShared/RendererBackground.h"

#include "tulmar/win/ComboBoxWrapper.h"
#include "tulmar/win/Module.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/MessageDialog.h"

#include <string>

namespace Tulmar::Vantor {

namespace {

class ElementRolloutTest : public ElementsFixture {
public:
    void SetUp() override {
        ElementsFixture::SetUp();
        moduleInstance = WinApi::getMyModuleHandle();
    }
    void TearDown() override {
        if (mMap != nullptr) {
            DestroyCPParamMap2(mMap);
        }
        ElementsFixture::TearDown();
    }
    HWND open(RenderElementBase* element, const int dialog, ParamMap2UserDlgProc* proc) {
        mMap = CreateCPParamMap2(element->GetParamBlock(0), GetCOREInterface(), moduleInstance,
                                 MAKEINTRESOURCEW(dialog), L"Rollout", 0, proc);
        EXPECT_NE(mMap, nullptr);
        return mMap != nullptr ? mMap->GetHWnd() : nullptr;
    }
    static std::wstring text(const HWND hwnd, const int id) {
        wchar_t buffer[256] = {};
        GetWindowTextW(GetDlgItem(hwnd, id), buffer, 256);
        return buffer;
    }
    static bool enabled(const HWND hwnd, const int id) { return IsWindowEnabled(GetDlgItem(hwnd, id)) != FALSE; }
    static void click(const HWND hwnd, const int id) {
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(hwnd, id)));
    }

    IParamMap2* mMap = nullptr;
};

TEST_F(ElementRolloutTest, MaskRowsFollowTheModeAndShowTheirListSummaries) {
    RenderElementBase* const mask = newElement(renderElementIndex(L"VMasking_Mask"));
    const HWND hwnd = open(mask, 2267, &maskDlgProc());
    ASSERT_NE(hwnd, nullptr);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_TRUE(enabled(hwnd, 2196));
    EXPECT_FALSE(enabled(hwnd, 2206));
    EXPECT_EQ(text(hwnd, 2196), std::wstring(formatNodeListSummary(mask->GetParamBlock(0), 208, 232, u"object",
                                                                   u"objects")
                                                 .toWide()));

    // Picking in the mono row, then switching to RGB, ends that pick mode.
    ICustButton* const pick = GetICustButton(GetDlgItem(hwnd, 2195));
    pick->SetCheck(TRUE);
    ReleaseICustButton(pick);
    click(hwnd, 2195);
    EXPECT_NE(GetCOREInterface()->GetCurPickMode(), nullptr);
    blockOf(mask).SetValue(203, 0, 1);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(GetCOREInterface()->GetCurPickMode(), nullptr);
    EXPECT_FALSE(enabled(hwnd, 2196));
    EXPECT_TRUE(enabled(hwnd, 2206));
}

TEST_F(ElementRolloutTest, TexmapListButtonShowsItsSummary) {
    RenderElementBase* const texmap = newElement(renderElementIndex(L"VTexmap"));
    const HWND hwnd = open(texmap, 2270, &texmapReDlgProc());
    ASSERT_NE(hwnd, nullptr);
    blockOf(texmap).SetCount(261, 1);
    blockOf(texmap).SetValue(261, 0, GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT)), 0);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(text(hwnd, 2219), std::wstring(formatNodeListSummary(texmap->GetParamBlock(0), 261, 262, u"object",
                                                                   u"objects")
                                                 .toWide()));
}

TEST_F(ElementRolloutTest, LightSelectListsTheRenderersEnvironmentSlots) {
    settings().setProperty(BackgroundParams::SOURCE, Property(2));
    settings().setProperty(BackgroundParams::MAP_COUNT, Property(2));
    mRenderer->GetParamBlock(0)->SetCount(BackgroundParams::TEXMAP_LIST, 2);
    mRenderer->GetParamBlock(0)->SetCount(BackgroundParams::COLOR_LIST, 2);
    RenderElementBase* const element = newElement(renderElementIndex(L"VShading_LightSelect"));
    blockOf(element).SetValue(754, 0, 1);
    const HWND hwnd = open(element, 2506, &lightSelectDlgProc());
    ASSERT_NE(hwnd, nullptr);
    const WinApi::ComboBoxWrapper combo = WinApi::ComboBoxWrapper::fromChild(WindowHandle(hwnd), 13805);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.text(0), Optional<String>(String(u"None")));
    EXPECT_EQ(combo.selectedData(), Optional<i64>(1));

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
    refreshLightSelectDialog(mRenderer->GetParamBlock(0));
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(ElementRolloutTest, MultipleMapsButtonAsksToSwitchTheMode) {
    const Wx::ScopedDialogScript script;
    RenderElementBase* const element = newElement(renderElementIndex(L"VShading_LightSelect"));
    const HWND hwnd = open(element, 2506, &lightSelectDlgProc());
    ASSERT_NE(hwnd, nullptr);
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::NO.id()));
    click(hwnd, 13766);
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
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, String(u"Switch to multiple environment maps mode?"));
    EXPECT_EQ(shown[0].icon, 4);

    // Without the plug-in's renderer the button does nothing and the combo stays empty.
    DestroyCPParamMap2(mMap);
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    const HWND other = open(element, 2506, &lightSelectDlgProc());
    EXPECT_EQ(WinApi::ComboBoxWrapper::fromChild(WindowHandle(other), 13805).count(), 0);
    click(other, 13766);
    EXPECT_EQ(Wx::DialogScript::shown().size(), 2);
}

} // namespace

} // namespace Tulmar::Vantor
