#include "VantorMax/settings/SystemSettingsDialog.h"
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"

#include "VantorMaxShared/ClassDesc.h"
#include "tulmar/io/ExternalRequests.h"
#include "tulmar/win/Module.h"
#include "tulmar/win/TranslationTable.h"
#include "tulmarwx/DialogScript.h"
#include "winapi/UiStandIn.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace Tulmar::Vantor {
namespace {

using namespace SystemSettingId;

/// The dialog's template as its resource script lays it out: ids and control classes.
WinApiStandIn_DialogTemplate systemSettingsTemplate() {
    WinApiStandIn_DialogTemplate dialog{WS_POPUP | WS_CAPTION, 0, L"Vantor System Settings", 0, 0, 300, 400, {}};
    // Every control gets the same 10 x 10 rectangle at the origin, because tests reach controls by
    // id and never by position.
    const auto add = [&dialog](const int id, const wchar_t* type, const DWORD style) {
        dialog.controls.push_back({id, type, DWORD(WS_VISIBLE | style), L"", 0, 0, 10, 10});
    };
    // An auto checkbox flips its own state on BM_CLICK, so the click helper is enough to toggle
    // one.
    for (const int id : {2106, 2345, 2388, 2046, 2343, 2571, 2252, 2494, 2574}) {
        add(id, WC_BUTTONW, BS_AUTOCHECKBOX);
    }
    // Each pair is an edit field and its spinner. The list type is spelled out because nested
    // braces alone give auto nothing to deduce from.
    for (const auto& [edit, spinner] : std::initializer_list<std::pair<int, int>>{{2137, 2138},
                                                                                  {2134, 2135},
                                                                                  {2372, 2373},
                                                                                  {12374, 12375},
                                                                                  {2522, 2523},
                                                                                  {2250, 2251},
                                                                                  {2084, 2086},
                                                                                  {2247, 2248},
                                                                                  {2254, 2255},
                                                                                  {2501, 2502}}) {
        add(edit, CUSTEDITWINDOWCLASS, 0);
        add(spinner, SPINNERWINDOWCLASS, 0);
    }
    for (const int id : {2249, 2257}) {
        add(id, CUSTEDITWINDOWCLASS, 0);
    }
    // These are 3ds Max custom buttons, which the tests press with MaxStandIn::clickButton and not
    // with BM_CLICK.
    for (const int id : {2235, 2236, 2556, 2512, 2555, 13813, 2575}) {
        add(id, CUSTBUTTONWINDOWCLASS, 0);
    }
    for (const int id : {2415, 2253}) {
        add(id, WC_COMBOBOXW, CBS_DROPDOWNLIST);
    }
    add(IDOK, WC_BUTTONW, 0);
    add(IDCANCEL, WC_BUTTONW, 0);
    return dialog;
}

class SystemSettingsDialogTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The global module handle is saved first and then replaced. The custom controls, the
        // template and the string table below are all registered under the new handle, so the swap
        // has to come before them.
        mModule = moduleInstance;
        moduleInstance = WinApi::getMyModuleHandle();
        InitCustomControls(moduleInstance);
        ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(moduleInstance, MAKEINTRESOURCEW(SystemSettingsDialog::RESOURCE_ID),
                                                    systemSettingsTemplate()));
        // The header row names the languages and each further row holds one text in all of them.
        // One entry is enough to make German selectable.
        const std::string table = "English,German\nRender,Rendern\n";
        ASSERT_TRUE(
            WinApiStandIn_AddResource(moduleInstance, L"#10", L"DialogTest.csv", table.data(), DWORD(table.size())));
        TranslationTable::getInstance().loadTable(moduleInstance, u"DialogTest.csv");
        Wx::DialogScript::clear();
        Wx::DialogScript::setAnswersRequired(true);
        installRenderer();
    }

    // The translation table is a singleton, so a language chosen by a test would carry over
    // without the switch back to English. The module handle is restored before the base fixture
    // comes down.
    void TearDown() override {
        Wx::DialogScript::setAnswersRequired(false);
        Wx::DialogScript::clear();
        TranslationTable::getInstance().switchLanguage(u"English");
        moduleInstance = mModule;
        RenderFixture::TearDown();
    }

    /// Runs the dialog modally; `steps` act on its window, then `finish` (1 OK, 2 Cancel) ends it.
    INT_PTR run(std::function<void(HWND)> steps, const int finish) {
        // Both steps are queued before show, which is modal and returns only once the dialog has
        // ended. They are queued in order, so the edits come before the closing click.
        WinApiStandIn_queueDialogStep([steps](HWND dialog) { steps(dialog); });
        WinApiStandIn_queueDialogStep(
            [finish](HWND dialog) { SendMessageW(GetDlgItem(dialog, finish), BM_CLICK, 0, 0); });
        SystemSettingsDialog dialog(nullptr, mRenderer->getSettings());
        return dialog.show();
    }

    static void click(HWND dialog, const int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    static bool enabled(HWND dialog, const int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    static int countOf(const std::vector<std::string>& calls, const std::string& call) {
        return int(std::count(calls.begin(), calls.end(), call));
    }

    // The same object that run hands to the dialog, so reading it inside or after a run shows what
    // the dialog has really stored.
    MaxSettings& store() { return mRenderer->getSettings(); }

    HINSTANCE mModule = nullptr;
};

TEST_F(SystemSettingsDialogTest, AutosaveSwitchEnablesItsControlsWithoutStoring) {
    store().setProperty(VFB_AUTOSAVE_ENABLE, true);
    store().setProperty(VFB_AUTOSAVE_COUNT, 7);
    const INT_PTR result = run(
        [](HWND dialog) {
            for (const int id : {2247, 2248, 2084, 2086, 2249, 2250, 2235, 2236, 2556}) {
                EXPECT_TRUE(enabled(dialog, id)) << id;
            }
            // The box starts checked because the setting is stored as true, so one click clears
            // it. The same ids are checked before and after, which ties the change to this switch.
            click(dialog, 2252);
            for (const int id : {2247, 2248, 2084, 2086, 2249, 2250, 2235, 2236, 2556}) {
                EXPECT_FALSE(enabled(dialog, id)) << id;
            }
        },
        IDCANCEL);
    // Cancel ends the dialog with 0. The stored switch is still true although the box was cleared,
    // so the click changed the controls alone.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(store().getProperty(VFB_AUTOSAVE_ENABLE), Property(true));
    EXPECT_EQ(store().getProperty(VFB_AUTOSAVE_COUNT), Property(7));
}

TEST_F(SystemSettingsDialogTest, TooltipsSwitchAlsoSwitchesTheLanguageChoice) {
    store().setProperty(TOOLTIPS_ENABLE, true);
    run(
        [](HWND dialog) {
            EXPECT_TRUE(enabled(dialog, 2415));
            // The language choice is disabled by the click itself, while the dialog is still open;
            // the setting changes with OK.
            click(dialog, 2388);
            EXPECT_FALSE(enabled(dialog, 2415));
        },
        IDOK);
    EXPECT_EQ(store().getProperty(TOOLTIPS_ENABLE), Property(false));
}

TEST_F(SystemSettingsDialogTest, HistoryControlsOnlyForTheVantorFrameBufferAndDockedIsKept) {
    store().setProperty(SettingId::VFB_TYPE, 3);
    const INT_PTR result = run(
        [](HWND dialog) {
            // Type 3 has no entry in this list, so nothing is selected and the combo box reports
            // -1. The history controls start out disabled as well.
            EXPECT_EQ(SendMessageW(GetDlgItem(dialog, 2253), CB_GETCURSEL, 0, 0), LRESULT(-1));
            EXPECT_FALSE(enabled(dialog, 2494));
            WinApiStandIn_chooseComboBoxItem(GetDlgItem(dialog, 2253), 2);
            EXPECT_TRUE(enabled(dialog, 2494));
            EXPECT_TRUE(enabled(dialog, 2501));
            WinApiStandIn_chooseComboBoxItem(GetDlgItem(dialog, 2253), 1);
            EXPECT_FALSE(enabled(dialog, 2494));
            EXPECT_FALSE(enabled(dialog, 2502));
        },
        IDCANCEL);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(store().getProperty(SettingId::VFB_TYPE), Property(3));
    // OK without picking a type keeps the docked frame buffer.
    run([](HWND) {}, IDOK);
    // With nothing selected, the list's -1 must not end up in the setting.
    EXPECT_EQ(store().getProperty(SettingId::VFB_TYPE), Property(3));
}

TEST_F(SystemSettingsDialogTest, LanguagePreviewIsUndoneByCancelAndKeptWithOneNoticeByOk) {
    TranslationTable& translations = TranslationTable::getInstance();
    const auto chooseGerman = [&translations](HWND dialog) {
        const HWND combo = GetDlgItem(dialog, 2415);
        const Stack<String> languages = translations.getLanguageList();
        // The index is looked up by name, so the test does not depend on the order of the language
        // list.
        WinApiStandIn_chooseComboBoxItem(combo, int(languages.find(String(u"German"))));
        // Checked while the dialog is open: choosing the entry switches the table before OK is
        // pressed.
        EXPECT_EQ(translations.getCurrentLanguage(), String(u"German"));
    };
    run(chooseGerman, IDCANCEL);
    EXPECT_EQ(translations.getCurrentLanguage(), String(u"English"));
    EXPECT_EQ(store().getProperty(LANGUAGE), Property(String(u"English")));
    EXPECT_TRUE(Wx::DialogScript::shown().empty());

    // The answer has to be in place before the run, because the notice appears inside it and the
    // run cannot return until the notice is answered.
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    run(chooseGerman, IDOK);
    EXPECT_EQ(translations.getCurrentLanguage(), String(u"German"));
    EXPECT_EQ(store().getProperty(LANGUAGE), Property(String(u"German")));
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1);
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, String(u"Tooltip language changed"));

    // OK with the language unchanged shows nothing.
    Wx::DialogScript::clear();
    run([](HWND) {}, IDOK);
    EXPECT_TRUE(Wx::DialogScript::shown().empty());
    // TearDown switches only the translation table back, so the stored language is put back here.
    store().setProperty(LANGUAGE, String(u"English"));
}

TEST_F(SystemSettingsDialogTest, PreviewChangesRedrawTheViewportsOnceOnOk) {
    RenderDoubles::clearCalls();
    // An OK without changes is the baseline of 0. The calls are not cleared before the second run,
    // so the total of 1 belongs to the dragged spinner alone.
    run([](HWND) {}, IDOK);
    EXPECT_EQ(countOf(RenderDoubles::calls(), "refreshMaterialEditorSlots"), 0);
    run([](HWND dialog) { MaxStandIn::dragSpinner(GetDlgItem(dialog, 2135), {2.5f}); }, IDOK);
    EXPECT_EQ(countOf(RenderDoubles::calls(), "refreshMaterialEditorSlots"), 1);
    EXPECT_EQ(store().getProperty(MTL_EDITOR_QUALITY), Property(2.5f));
}

TEST_F(SystemSettingsDialogTest, ResetFillsTheDefaultTitleWhichIsStoredOnlyOnOk) {
    store().setProperty(VFB_TITLE, String(u"Mine"));
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    // The reset asks for confirmation and then fills the field. Cancel discards that text, so the
    // title stays "Mine"; the second run repeats the click and ends with OK.
    run([](HWND dialog) { MaxStandIn::clickButton(GetDlgItem(dialog, 2512)); }, IDCANCEL);
    EXPECT_EQ(store().getProperty(VFB_TITLE), Property(String(u"Mine")));
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1);
    EXPECT_EQ(Wx::DialogScript::shown()[0].text, String(u"Do you really want to reset VFB title?"));
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    run([](HWND dialog) { MaxStandIn::clickButton(GetDlgItem(dialog, 2512)); }, IDOK);
    // Compared with the declared default, so a new default title needs no change here.
    EXPECT_EQ(store().getProperty(VFB_TITLE), PropertyDescriptor::get(VFB_TITLE)->defaultValue);
}

TEST_F(SystemSettingsDialogTest, MessagePreviewGoesToTheChosenFileAndAFailureIsShown) {
    const Io::Path file = getPluginConfigDir() / Io::Path(u"preview.txt");
    // The target directory has to exist, or the first write could fail for the wrong reason.
    std::filesystem::create_directories(getPluginConfigDir().toStd());
    Wx::DialogScript::push(Wx::DialogAnswer::path(file));
    // Ending with Cancel shows that the preview is written by the button itself and does not wait
    // for OK.
    run([](HWND dialog) { MaxStandIn::clickButton(GetDlgItem(dialog, 2575)); }, IDCANCEL);
    EXPECT_TRUE(std::filesystem::exists(file.toStd()));
    // The same path is used again below. Without this removal the old file would fail the check
    // that a failed write leaves none.
    std::filesystem::remove(file.toStd());

    MaxEnvironment::instance()->getPreviewBackend()->setWriteFailure(String(u"disk full"));
    Wx::DialogScript::clear();
    // Two answers in the order of the dialogs: the path for the file choice, then OK for the error
    // message.
    Wx::DialogScript::push(Wx::DialogAnswer::path(file));
    Wx::DialogScript::push(Wx::DialogAnswer::buttonLabel(u"OK"));
    run([](HWND dialog) { MaxStandIn::clickButton(GetDlgItem(dialog, 2575)); }, IDCANCEL);
    // The backend belongs to the environment instance and not to this test, so the simulated
    // failure is taken back before any check can end the test.
    MaxEnvironment::instance()->getPreviewBackend()->setWriteFailure(NONE);
    const Stack<Wx::DialogRecord> shown = Wx::DialogScript::shown();
    // Record 0 is the file choice and record 1 the error, whose text must contain the backend's
    // reason.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_THAT(shown[1].text.asUtf8(), testing::HasSubstr("disk full"));
    EXPECT_FALSE(std::filesystem::exists(file.toStd()));
}

} // namespace
} // namespace Tulmar::Vantor
