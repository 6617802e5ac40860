/*
 * Builds a dialog of controls bound to setting ids, keeps their enabled states in step with each
 * other and copies them to the settings store when the user confirms. createControls fills the
 * member pointers and loads the stored values; after that, onCommand routes clicks and selection
 * changes to updateControls, onOk or onClose. Edits stay in the controls until onOk. The exception
 * is the tooltip language, which updateControls applies to the shared translation table at once,
 * so both ways of closing end in syncLanguage. The button callbacks either change an edit field or
 * open another window, and store nothing themselves.
 */
#include "VantorMax/settings/SystemSettingsDialog.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/settings/MaxSettings.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/win/TranslationTable.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/scene/PlaceHolderHelp.h"

namespace Tulmar::Vantor {

namespace {

using namespace SystemSettingId;

// Control ids that onCommand or updateControls refer to by name. The other controls are used once,
// in createControls, and have their numbers written there. 1 and 2 are the standard Windows ids
// for OK and Cancel, which Enter and Esc also send in a dialog.
constexpr int OK = 1;
constexpr int CANCEL = 2;
constexpr int AUTOSAVE = 2252;
constexpr int VFB_TYPE_COMBO = 2253;
constexpr int TOOLTIPS = 2388;
constexpr int LANGUAGE_COMBO = 2415;
constexpr int BROWSE_AUTOSAVE = 2235;
constexpr int OPEN_AUTOSAVE_FOLDER = 2236;
constexpr int AUTOSAVE_HELP = 2556;

// The wx extension library's icon kinds of the boxes.
constexpr i32 ICON_WARNING = 2;
constexpr i32 ICON_INFORMATION = 3;
constexpr i32 ICON_QUESTION = 4;

/// The address of the privacy notice's product usage data section.
const char16_t* const PRIVACY_NOTICE_URL = u"https://www.vantor-renderer.com/privacy-notice#product-usage-data";

// One position object for the whole process, made on the first call. It outlives every single
// dialog, so what is kept in it is still there when the dialog is opened again.
DialogPlacement& placement() {
    static DialogPlacement position;
    return position;
}

// The number is the item's data and the text is what the list shows. updateControls compares the
// selected data with 2, so renumbering the items would break the enabling of the history options.
const Stack<std::pair<i32, String>>& vfbTypeItems() {
    static const Stack<std::pair<i32, String>> items{{0, u"None"}, {1, u"Native 3ds Max VFB"}, {2, u"Vantor VFB"}};
    return items;
}

// With title set, lists the sequences for the VFB title, otherwise those for the autosave file
// name. Both help buttons share the introduction added here.
String placeHolderHelp(const bool title) {
    const String help =
        title ? getVfbTitlePlaceHolderHelp(u"\t", u"\t", u"\n") : getAutosavePlaceHolderHelp(u"\t", u"\t", u"\n");
    return u"Special sequences that are replaced with statistics/info:\n\n" + help;
}

} // namespace

// Makes no controls: the member pointers stay null until createControls has run, so updateControls
// must not be called before that.
SystemSettingsDialog::SystemSettingsDialog(const HWND parent, MaxSettings& settings)
    : IMaxDialog(parent, 0, RESOURCE_ID, settings, placement()) {}

void SystemSettingsDialog::createControls() {
    // Turns the reference from addSpinner into a pointer, so that a caller can keep it in a
    // member. The edit field's id comes before the spinner's own: RENDER_THREADS uses 2137 for the
    // edit field and 2138 for the spinner.
    const auto spinner = [this](const i32 property, const int edit, const int control, const char16_t* tooltip) {
        return &addSpinner(property, edit, control, tooltip);
    };
    addCheckBox(LOCK_MAX, 2106,
                u"When enabled, the entire GUI of 3ds Max will be locked during rendering, except the VFB and render "
                u"progress dialog. This is the default behavior in other renderers that can occasionally prevent "
                u"crashes caused by modifying the scene while rendering.");
    spinner(SettingId::RENDER_THREADS, 2137, 2138,
            u"Number of cores to use for rendering. \n\nPositive values work in a straightforward way, value 0 will "
            u"use all system cores, value -1 will use all cores but 1, value -2 will use all but 2, etc.");
    addCheckBox(DEVEL_ENABLE, 2345,
                u"Enabling this checkbox shows a new rollout in the Performance tab with truly experimental, "
                u"unfinished, and debug features. Use at your own risk!");
    // Controls whose result is kept in a member are read or changed again later; the others are
    // reached through their property id alone.
    mTooltips = &addCheckBox(TOOLTIPS_ENABLE, TOOLTIPS, u"Enables the render settings tooltips (such as this one).");
    mLanguage = &addComboBox(LANGUAGE, LANGUAGE_COMBO, TranslationTable::getInstance().getLanguageList(), {});
    mCustomPreviews =
        &addCheckBox(RenderHandlingId::MTL_EDITOR_CUSTOM, 2046,
                     u"When checked, previews in the material editor will use Vantor's own material editor preview "
                     u"scene. When unchecked, the native 3ds Max one will be used.");
    mPreviewQuality = spinner(MTL_EDITOR_QUALITY, 2134, 2135,
                              u"Quality of the material editor previews.\n\nHigher quality provides less noisy "
                              u"previews albeit in a longer time.");
    spinner(INTERACTIVE_NUM_THREADS, 2372, 2373,
            u"Number of cores to use for interactive rendering. \n\nPositive values work in a straightforward way, "
            u"value 0 will use all system cores, value -1 will use all cores but 1, value -2 will use all but 2, etc.");
    addCheckBox(SettingId::INTERACTIVE_MTL_EDITOR, 2343,
                u"Enables rendering of material editor shaderballs during interactive rendering.");
    spinner(SettingId::FRAME_BUFFER_DIVIDER, 12374, 12375,
            u"Specifies upscaling factor for the image rendered during interactive rendering. By increasing this "
            u"value, render resolution gets reduced which makes the interactive rendering more responsive. This "
            u"might be useful for High-DPI displays.");
    spinner(IR_SUBSAMPLING, 2522, 2523, u"");
    addCheckBox(RenderHandlingId::INTERACTIVE_DISSOLVE_WITH_PREVIOUS, 2571,
                u"When on, the newly rendered image will gradually dissolve with the old image. When off, the new "
                u"rendered image will appear only after it has completely replaced the old image (i.e. after one "
                u"pass).");
    mAutosave = &addCheckBox(VFB_AUTOSAVE_ENABLE, AUTOSAVE,
                             u"When checked, automatic saving of rendering output is enabled. Useful for comparisons, "
                             u"and for backups in case 3ds Max crashes.");
    spinner(VFB_AUTOSAVE_INTERVAL, 2250, 2251,
            u"The interval with which the render output is autosaved during rendering. The value is in minutes.");
    // Both count spinners below show this same text.
    const char16_t* const kept = u"Number of most recent (auto)saved image files kept on the hard drive. After "
                                 u"reaching this number of files, older images will start to get replaced with newer "
                                 u"ones.";
    spinner(VFB_AUTOSAVE_COUNT_END, 2084, 2086, kept);
    spinner(VFB_AUTOSAVE_COUNT, 2247, 2248, kept);
    mAutosaveFile =
        &addTextEdit(VFB_AUTOSAVE_FILENAME, 2249,
                     u"The output path for autosaving of render output to the hard drive during rendering.");
    addButton(BROWSE_AUTOSAVE, [this] { chooseAutosaveFile(); }, {});
    // The path is read from the edit field at the moment of the click, so the button opens the
    // folder of a path that has been typed but not stored yet.
    addButton(OPEN_AUTOSAVE_FOLDER, [this] { openFolderUi(Io::Path(mAutosaveFile->text()).parentDirectory()); }, {});
    addButton(AUTOSAVE_HELP, [this] { Wx::showOkDialog(window(), u"Help", placeHolderHelp(false), ICON_INFORMATION); },
              {});
    spinner(VFB_UPDATE_INTERVAL, 2254, 2255,
            u"The interval (in milliseconds) at which the VFB is periodically updated.\n\nDecreasing this value "
            u"gives more fluid feedback at the expense of processing power that could otherwise be spent on the "
            u"rendering itself.\n\nWhen the VFB refreshing takes too much of the rendering time, Vantor will "
            u"adaptively lengthen this interval to up to 5 times of the set value to maintain adequate rendering "
            u"speed.");
    mVfbType = &addComboBox(SettingId::VFB_TYPE, VFB_TYPE_COMBO, vfbTypeItems(),
                            u"Sets the frame buffer type used for rendering.\n\n- Vantor VFB: Vantor's own customized "
                            u"frame buffer with extra functionality (recommended).\n- Native 3ds Max VFB: Use the "
                            u"default \"scanline\" VFB.\n- None: Do not display any VFB (the image still gets saved "
                            u"if file output is configured).");
    mVfbTitle = &addTextEdit(VFB_TITLE, 2257, u"Title for the Vantor VFB window.");
    addButton(
        2512,
        [this] {
            // Only the edit field goes back to the catalogue's default title. The stored title
            // changes when the dialog is confirmed, so Cancel still undoes the reset.
            if (Wx::showOkCancelDialog(window(), u"Vantor", u"Do you really want to reset VFB title?", ICON_QUESTION)) {
                mVfbTitle->setText(PropertyDescriptor::get(VFB_TITLE)->defaultValue.asString());
            }
        },
        {});
    addButton(2555, [this] { Wx::showOkDialog(window(), u"Help", placeHolderHelp(true), ICON_INFORMATION); }, {});
    addCheckBox(VFB_HISTORY_AUTOSAVE, 2494,
                u"If enabled, then a new item will be added to the render history in the Vantor VFB after each render "
                u"ends. If disabled, items will only be added manually via the button in the VFB.");
    spinner(VFB_HISTORY_MAX_SIZE, 2501, 2502,
            u"Maximum size in megabytes of the folder that holds the render history. If the size of all stored "
            u"items exceeds this limit, then oldest renders will get automatically removed.");
    addCheckBox(TELEMETRY_ENABLED, 2574,
                u"Controls whether sending of Product usage data is enabled. The change of this value will not affect "
                u"currently running instances of 3ds Max, it will take effect when a new instance is started.");
    addButton(13813, [this] { showAbout(); }, {});
    addButton(2575, [this] { saveMessagePreview(); }, {});

    // The language is treated apart from the other bound values: it is selected by its text on the
    // next line, and onOk compares and stores it by itself as well.
    loadBound({LANGUAGE});
    mLanguage->selectString(settings().getProperty(LANGUAGE).asString());
    // Must come after the loading, since it derives the enabled states from what the check boxes
    // and lists now show.
    updateControls();
}

// Works from the controls and not from the store, so that choices not yet confirmed take effect in
// the dialog. It can run any number of times, as each call sets every state anew.
void SystemSettingsDialog::updateControls() {
    const bool autosave = mAutosave->isChecked();
    for (const i32 property :
         {VFB_AUTOSAVE_COUNT, VFB_AUTOSAVE_COUNT_END, VFB_AUTOSAVE_FILENAME, VFB_AUTOSAVE_INTERVAL}) {
        setPropertyEnabled(property, autosave);
    }
    // These buttons belong to no property, so they are addressed by control id and not through
    // setPropertyEnabled.
    for (const int button : {BROWSE_AUTOSAVE, AUTOSAVE_HELP, OPEN_AUTOSAVE_FOLDER}) {
        setControlEnabled(button, autosave);
    }
    const bool tooltips = mTooltips->isChecked();
    // The language only affects tooltips, so its list is greyed out while they are off.
    setPropertyEnabled(LANGUAGE, tooltips);
    enableTooltips(tooltips);
    // The table has to be switched before the tooltips are localized again, or they would be
    // rebuilt in the previous language. This is a preview of the selected language: the store
    // still holds the old one until onOk.
    TranslationTable::getInstance().switchLanguage(mLanguage->getSelectedString());
    relocalizeTooltips();
    // The history options apply to the Vantor VFB alone, item 2 of vfbTypeItems. Choosing 0 (None)
    // or 1 (the native one) disables both.
    const bool history = mVfbType->getSelectedData() == Optional<i32>(2);
    setPropertyEnabled(VFB_HISTORY_AUTOSAVE, history);
    setPropertyEnabled(VFB_HISTORY_MAX_SIZE, history);
}

// The low word of wparam is the control id. The notification code in the high word is ignored, so
// any notification from the four listed controls leads to a refresh, which costs some work but
// changes nothing twice.
void SystemSettingsDialog::onCommand(const WPARAM wparam, LPARAM) {
    switch (LOWORD(wparam)) {
    case OK:
        onOk();
        break;
    case CANCEL:
        onClose();
        break;
    case AUTOSAVE:
    case VFB_TYPE_COMBO:
    case TOOLTIPS:
    case LANGUAGE_COMBO:
        updateControls();
        break;
    // The push buttons need no case here, because their actions were given to addButton.
    default:
        break;
    }
}

// The controls are simply dropped. The previewed language is the one change made outside them, so
// it is the only thing to put back.
void SystemSettingsDialog::onClose() {
    syncLanguage();
    close(0);
}

// Runs in a fixed order: compare with the old values, store the new ones, bring the translation
// table in line, write the file, close. Each comparison needs the old value, so it has to come
// before the store is changed.
void SystemSettingsDialog::onOk() {
    MaxSettings& store = settings();
    // Read before storeBound, which would otherwise overwrite the values that the preview controls
    // are compared with.
    const bool custom = store.getProperty(RenderHandlingId::MTL_EDITOR_CUSTOM).asBool();
    const f32 quality = store.getProperty(MTL_EDITOR_QUALITY).asFloat();
    // The cast compares both numbers in f32 precision. In double precision a typed 0.1 would
    // differ from the stored f32 0.1, about 0.1000000015, and count as a change.
    if (mCustomPreviews->isChecked() != custom || f32(mPreviewQuality->storedValue()) != quality) {
        refreshMaterialEditorSlots();
    }
    storeBound({LANGUAGE});
    const String language = mLanguage->getSelectedString();
    // The store still has the old language here, so the notice about restarting appears only after
    // a real change and not on every OK.
    if (language != store.getProperty(LANGUAGE).asString()) {
        store.setProperty(LANGUAGE, language);
        Wx::showOkDialog(window(), u"Tooltip language changed",
                         u"You have changed the tooltip language. Some of the tooltips will reflect this change "
                         u"immediately, but you will have to restart 3ds Max to make sure all tooltips use the newly "
                         u"set language.",
                         ICON_WARNING);
    }
    syncLanguage();
    // Comes after all values are stored, so that the file receives the new ones. Without an
    // environment no file is written, but the store keeps the changes and the dialog closes as
    // usual.
    if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
        environment->writeSystemSettingsFile();
    }
    // Closes with 1, where onClose uses 0, so that the two outcomes can be told apart.
    close(1);
}

// Suits both ways of closing because it follows the store. If A is stored and B was previewed,
// Cancel switches the table back to A; after OK the store already holds B, so the table stays as
// it is.
void SystemSettingsDialog::syncLanguage() {
    const String stored = settings().getProperty(LANGUAGE).asString();
    TranslationTable& translations = TranslationTable::getInstance();
    // The table is left alone when it already has the stored language, which spares a needless
    // switch.
    if (stored != translations.getCurrentLanguage()) {
        translations.switchLanguage(stored);
    }
}

// The file dialog starts from the path now in the edit field. The choice goes back into that field
// only, and reaches the store through onOk.
void SystemSettingsDialog::chooseAutosaveFile() {
    const Io::Path chosen =
        Wx::filenameSaveDlg(GetCOREInterface()->GetMAXHWnd(), u"Save as",
                            {Io::FileFilter{u"Vantor EXR images", {u"vxr"}}}, 0, Io::Path(mAutosaveFile->text()));
    // An empty path means that nothing was chosen, so the text in the field is kept.
    if (!chosen.isEmpty()) {
        mAutosaveFile->setText(chosen.nativeStr());
    }
}

void SystemSettingsDialog::saveMessagePreview() {
    const Io::Path chosen =
        Wx::filenameSaveDlg(window(), u"Save as", {Io::FileFilter{u"Normal text file", {u"txt"}}}, 0, Io::Path());
    // The environment and its preview backend may both be absent, so each is checked before the
    // write further down uses them.
    MaxEnvironment* const environment = MaxEnvironment::instance();
    if (chosen.isEmpty() || environment == nullptr || environment->getPreviewBackend() == nullptr) {
        return;
    }
    // A preview that could not be written is said so: the user would otherwise look for a file that is not there.
    const Expected<void> written = environment->getPreviewBackend()->writeToFile(chosen);
    if (!written) {
        Wx::showOkDialog(window(), u"Product usage data",
                         u"The message preview could not be saved to " + chosen.nativeStr() + u":\n" + written.error(),
                         ICON_WARNING);
    }
}

void SystemSettingsDialog::showAbout() {
    const i32 pressed = Tulmar::Detail::showMessageDialogImpl(
        window(), u"Product usage data",
        u"We need to collect Product usage data in order to be able to improve Vantor Renderer based on real usage "
        u"data. It allows us to check if some legacy/obscure features are still used before removing them. We also "
        u"want to know how typical scenes and usage scenarios look, so we can optimize the product better.\n\nNote "
        u"that we don't collect any data that could potentially be traced back to you.",
        ICON_INFORMATION, {Wx::MessageDialogButton(u"Read more online"), Wx::MessageDialogButton(u"Close")});
    // The result is the index in the button list above: 0 is "Read more online". Any other result
    // just ends the box, so reordering the buttons would require a change here.
    if (pressed == 0) {
        openInBrowser(PRIVACY_NOTICE_URL);
    }
}

} // namespace Tulmar::Vantor
