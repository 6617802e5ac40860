/*
 * Builds the General Settings page and keeps its controls in step with the settings and the state
 * of the renderer. The widgets are made once in initParamsDlg, most of them bound to a property id
 * and the buttons given an action instead. After that two methods divide the work:
 * updateEnabledStates derives enabled states and captions from property values, and onPaintImpl
 * handles what depends on a running render or on the Render Selected mode. The first ends by
 * calling refresh, which leads to the second. Both use the button pointers stored by
 * initParamsDlg, so it must have run before either.
 */
#include "VantorMax/settings/dialogRollouts/MainRollout.h"

#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/dialogRollouts/MaterialOverrideDialog.h"
#include "VantorMax/settings/dialogRollouts/MaxLightMixSetup.h"

#include "VantorMaxShared/MaterialLibraryFp.h"
#include "VantorMaxShared/NodeListControl.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/ImageFormat.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

namespace {

// Render core properties.
constexpr i32 RENDER_ENGINE = 120;
constexpr i32 TIME_LIMIT = 136;
constexpr i32 PASS_LIMIT = 144;
constexpr i32 LIGHTS_RENDER_HIDDEN = 165;
constexpr i32 VFB_TYPE = 185;
constexpr i32 SHADING_ENABLED = 814;
constexpr i32 DENOISE_AMOUNT = 993;
constexpr i32 ADAPTIVITY = 994;
constexpr i32 NOISE_LIMIT = 995;
constexpr i32 DENOISER = 996;
constexpr i32 DENOISE_RADIUS = 997;
// Plug-in properties.
constexpr i32 MTL_OVERRIDE = 1000;
constexpr i32 OVERRIDE_EXCLUDE = 1011;
constexpr i32 MTL_OVERRIDE_ENABLED = 1028;
constexpr i32 MTL_OVERRIDE_INCLUDE_MODE = 1029;
constexpr i32 RENDER_SELECTED_MODE = 1082;
constexpr i32 RENDER_SELECTED_OBJECT_ID = 1083;
constexpr i32 RENDER_SELECTED_LIST = 1084;
constexpr i32 RENDER_SELECTED_INCLUDE_MODE = 1085;
constexpr i32 ONLY_ELEMENTS = 1090;

// These control ids have names because onPaintImpl looks the controls up again in the panel to
// show or hide them by mode.
constexpr int OBJECT_ID_EDIT = 2485;
constexpr int OBJECT_ID_SPINNER = 2486;
constexpr int OBJECT_ID_LABEL = 2400;
constexpr int LIST_LABEL = 2399;
constexpr int SELECTED_LIST_BUTTON = 2487;
constexpr int SELECTED_PICK_BUTTON = 2511;

// The value of RENDER_ENGINE with which the noise limit and the denoiser controls can be enabled.
constexpr i32 PROGRESSIVE_ENGINE = 2;

// The number of an item is the stored mode, not its position: "Include/exclude list" stands second
// but has the value 3. Items can be reordered freely, but a changed number would alter the meaning
// of saved scenes and break the tests for modes 2 and 3 in onPaintImpl.
const Stack<IRollout::ComboItem>& renderSelectedItems() {
    static const Stack<IRollout::ComboItem> items{
        {0, u"Disabled"}, {3, u"Include/exclude list"}, {1, u"Viewport selection"}, {2, u"Object GBuffer ID"}};
    return items;
}

// Here too the number is the stored value and the order is only for display. The values 0, 2 and 3
// are tested in updateEnabledStates and must keep their meaning there.
const Stack<IRollout::ComboItem>& denoiserItems() {
    static const Stack<IRollout::ComboItem> items{{0, u"None"},
                                                  {1, u"Only firefly removal"},
                                                  {4, u"NVIDIA GPU AI (fast preview)"},
                                                  {5, u"Intel CPU AI (speed-quality hybrid)"},
                                                  {2, u"Vantor High Quality"},
                                                  {3, u"Gather data for later"}};
    return items;
}

// The property ids of the node list and its include mode also serve as parameter ids of the scene
// block, so the two numberings must stay equal. The last two arguments are the singular and plural
// nouns of the summary.
String listSummary(IParamBlock2* const block, const i32 nodes, const i32 include) {
    return formatNodeListSummary(block, ParamID(nodes), ParamID(include), u"object", u"objects");
}

} // namespace

// The flags are 0, so the page is exported to the settings file and not marked as always open. The
// renderer is kept as well as its settings because canShowVfb asks it for the current frame buffer
// window.
MainRollout::MainRollout(VantorMax& renderer)
    : IRollout(renderer.getSettings(), 2279, 0, SCENE_TAB, u"General Settings", 0)
    , mRenderer(renderer) {}

// Defined here, where MaterialOverrideDialog is a complete type, as a unique_ptr needs to delete
// its object.
MainRollout::~MainRollout() = default;

// Each call both makes a widget and binds it to the controls of the dialog template by their ids,
// so an id here must match the template. Pointers are kept for the buttons that are changed later:
// they have no property id under which widgetOf could find them.
void MainRollout::initParamsDlg() {
    addCheckBox(ONLY_ELEMENTS, 2490,
                u"When checked, only render elements which are not dependent on the beauty pass (such as masks and "
                u"normals) will be rendered. This makes the rendering process almost instant.");
    addCheckBox(LIGHTS_RENDER_HIDDEN, 2170, u"When checked, even hidden lights in the scene will be rendered.");
    addCheckBox(MTL_OVERRIDE_ENABLED, 2136,
                u"When checked, all scene materials will be overridden with a single specified material.");
    addMtlMapButton(MTL_OVERRIDE, 2140, MtlMapButton::MATERIAL, {});
    // The dialog takes the panel window as its first argument, so it is made here, when that
    // window exists, and not in the constructor. Registering it lets the rollout know of a dialog
    // that depends on it.
    mOverrideDialog = std::make_unique<MaterialOverrideDialog>(window(), settings());
    addDependentDialog(mOverrideDialog.get());
    const String overrideListTooltip = u"Exclude/Include list of scene objects for the material override function.";
    mPreserve = &addButton(13750, [this](IRollout&, bool) { mOverrideDialog->show(); }, false, overrideListTooltip);
    mOverrideList = &addButton(
        2141,
        [this](IRollout&, bool) {
            // The list is edited directly in the scene's parameter block and not through a
            // widget's commit. The caption of the button is brought up to date by
            // updateEnabledStates.
            NodeListControl::changeListContent(settings().getParamBlock(), ParamID(OVERRIDE_EXCLUDE),
                                               ParamID(MTL_OVERRIDE_INCLUDE_MODE), {});
        },
        false, overrideListTooltip);
    mOverridePick = &addPickFromSceneButton(2139, OVERRIDE_EXCLUDE,
                                            u"Adds the currently selected objects to the Exclude/Include list.");
    // One property is shown in three pairs of controls, in the order hours, minutes, seconds; each
    // pair is an edit field and its spinner.
    addTimeSpinner(TIME_LIMIT, {2116, 2118}, {2120, 2121}, {2122, 2123},
                   u"The time after which the rendering will stop (hours, minutes, seconds). Use this option to "
                   u"render for an exactly specified amount of time (with no guarantees of image quality).\n\nSet to "
                   u"0:0:0 to disable the limit and render until either passes or noise limit is reached, or the "
                   u"render is manually stopped.");
    addSpinner(PASS_LIMIT, 2112, 2114,
               u"Number of passes after which the rendering will stop. Use this option to render until a wanted "
               u"amount of brute force work is performed.\n\nSet to 0 to disable the limit and render until either "
               u"time or noise limit is reached, or the render is manually stopped.\n\nNote: Each pass performs one "
               u"antialiasing sample per pixel and a variable number of secondary samples set by the GI vs. AA "
               u"balance parameter.");
    addSpinner(NOISE_LIMIT, 2484, 2518,
               u"Sets the target error (noise level) at which rendering stops. Use this option to render until a "
               u"wanted image quality is reached (with no guarantee of processing time needed).\n\nSet to 0 to "
               u"disable the limit and render until either time or pass limit is reached, or the render is manually "
               u"stopped.\n\nNote: Only available when adaptivity is used (it is on by default).");
    addActionButtons();
    // The controls for the object id and for the list are all made whatever the mode is, and
    // onPaintImpl then shows the set that fits. Making them only on demand would leave
    // mSelectedList and mSelectedPick without a button to point to.
    addSpinner(RENDER_SELECTED_OBJECT_ID, OBJECT_ID_EDIT, OBJECT_ID_SPINNER, {});
    mSelectedList = &addButton(
        SELECTED_LIST_BUTTON,
        [this](IRollout&, bool) {
            NodeListControl::changeListContent(settings().getParamBlock(), ParamID(RENDER_SELECTED_LIST),
                                               ParamID(RENDER_SELECTED_INCLUDE_MODE), {});
        },
        false, u"Exclude/Include list of scene objects for the Render Selected function.");
    mSelectedPick = &addPickFromSceneButton(SELECTED_PICK_BUTTON, RENDER_SELECTED_LIST,
                                            u"Adds the currently selected objects to the Render Selected list.");
    addComboBox(
        RENDER_SELECTED_MODE, 2398, renderSelectedItems(),
        u"An extension to 3ds Max 'Area to render: Selected' feature. Render a cutout region of only some scene "
        u"objects while keeping indirect shading contribution of the others.\n\nWhen 'Clear VFB between renders' is "
        u"ON, this feature will render a cutout of the selection against a black background with alpha channel - "
        u"useful for quick fixes. When 'Clear VFB between renders' is OFF, this feature will render a cutout on top "
        u"of the previous render - useful for rapid re-rendering individual objects when tweaking their materials."
        u"\n\nThe mode selector sets how the selection is defined - it can be the current selection in viewport, an "
        u"include/exclude list, or a specific object GBuffer ID.");
    addSpinner(DENOISE_RADIUS, 2482, 2483,
               u"Controls the blurring radius of the 'Full denoising' filter. Increasing the value can prevent "
               u"splotches when denoising extremely noisy images, and lowering it can prevent loss of details, but "
               u"the default value usually works best.\n\nNote: This parameter must be set before rendering - it "
               u"cannot be changed interactively after rendering like the Denoise amount.");
    addComboBox(
        DENOISER, 2489, denoiserItems(),
        u"Post-render image denoising. If enabled, the beauty element will be replaced after rendering with its "
        u"denoised version. You can then use the 'Denoise Blend' option to interactively control strength of the "
        u"effect. There are these denoising options available:\n\n- Only firefly removal: a fast filter that just "
        u"removes very bright pixels from the image (created by any source - noise, caustics, sun reflections, etc.)."
        u"\n- NVIDIA GPU AI: very fast denoiser which also denoises the image during rendering, not just at the end. "
        u"Not suitable for denoising animations. Available only on NVIDIA GPUs when the optional 'NVIDIA AI Denoiser' "
        u"Vantor component has been installed.\n- Intel CPU AI (also known as Intel Open Image Denoise): Fast "
        u"denoising filter applied when render ends. It is a CPU-based denoiser, running on both the Intel and AMD "
        u"CPUs. It does not have any additional requirements to be executed; if your CPU runs Vantor, it can run "
        u"this denoiser. It is slower than NVIDIA GPU AI denoiser, but can achieve better quality.\n- Vantor High "
        u"Quality: a more memory and CPU intensive filter available exclusively in Vantor. It takes longest to "
        u"compute, but produces the best denoising quality of all integrated denoisers.\n\nThere is also an option "
        u"to just gather data for later processing via the Vantor Image Editor. For this to work, the image must be "
        u"saved as a Vantor EXR (.vxr).");
    addSpinner(DENOISE_AMOUNT, 2495, 2496,
               u"Mixing coefficient between the original (noisy) and processed (non-noisy) image. It allows "
               u"fine-tuning the effect strength to find the sweetspot between preserving the finest details and "
               u"removing excessive noise.\n\nThis parameter can be changed interactively after render.");
}

// Adds the buttons that start an operation and store no value of their own. Only those whose
// enabled state varies are kept in a member: the buttons for saving, resetting and the material
// library stay enabled and need no pointer.
void MainRollout::addActionButtons() {
    mResumeFile = &addButton(
        2105, [this](IRollout&, bool) { resumeFromFile(); }, false,
        u"Resumes rendering from a file previously saved with the \"Save VXR\" function.");
    addButton(
        2073, [this](IRollout&, bool) { saveVxr(); }, false,
        u"Saves the current render output to the hard drive with additional data, so that the rendering can be "
        u"resumed later or opened with the Vantor Image Editor. Can be used any time after starting rendering at "
        u"least once in the current 3ds Max session.");
    mResumeLast = &addButton(
        2104,
        [](IRollout&, bool) {
            // The button is disabled only at a paint, so a click can still arrive after a render
            // has begun and before the next paint. The state is therefore asked again at the
            // click.
            if (!isRenderInProgress()) {
                vantorFpInterface().resumeRender();
            }
        },
        false, u"Resumes the last rendering in this session.");
    mShowVfb = &addButton(
        2227, [](IRollout&, bool) { vantorFpInterface().showVfb(true); }, false,
        u"Displays the last rendered framebuffer.");
    mStartInteractive = &addButton(
        2347, [](IRollout&, bool) { startInteractiveRendering(false); }, false,
        u"Starts an interactive rendering session in the Vantor VFB. To use a docked VFB, change one of the 3ds Max "
        u"viewports to \"Extended->Vantor Interactive\".");
    addButton(
        2224, [this](IRollout&, bool) { resetSettings(); }, false,
        u"Resets all Vantor render settings to their default values.");
    mLightMix = &addButton(
        2225,
        [this](IRollout&, bool) {
            // Asked again at the click for the same reason as in the resume button above, as the
            // setup adds render elements to the scene.
            if (!isRenderInProgress()) {
                launchLightMixSetup(settings(), window());
            }
        },
        false,
        u"Automatically creates separate LightSelect render elements for all scene light groups. This sets up the "
        u"LightMix with just a single click, although you might want to remove groups you do not want to edit "
        u"afterwards, to improve performance and memory usage.");
    addButton(
        2534, [this](IRollout&, bool) { openMaterialLibrary(); }, false,
        u"Opens Material Library browser window, if it is supported and installed.");
}

void MainRollout::resumeFromFile() {
    // Checked before the file dialog opens, so that no file is asked for when a render is already
    // running.
    if (isRenderInProgress()) {
        return;
    }
    const Io::Path path = Wx::filenameOpenDlg(GetCOREInterface()->GetMAXHWnd(), u"Select file",
                                              getVantorExrFileDialogFilter(), {});
    // An empty path means that no file was chosen, and nothing is loaded.
    if (!path.isEmpty()) {
        vantorFpInterface().loadAndResume(path.nativeStr());
    }
}

// Unlike resuming, saving does not ask whether a render is running, so the current output can be
// saved in the middle of one. The dialog itself asks before an existing file is replaced, and an
// empty path ends the method without saving.
void MainRollout::saveVxr() {
    const Io::Path path = Wx::filenameSaveDlg(GetCOREInterface()->GetMAXHWnd(), u"Save as",
                                              getVantorExrFileDialogFilter(), Wx::SAVE_CONFIRM_OVERWRITE, {});
    if (!path.isEmpty()) {
        vantorFpInterface().dumpVfb(path.nativeStr());
    }
}

void MainRollout::resetSettings() {
    // The settings are touched only after the user confirms; cancelling leaves them all as they
    // were.
    if (Wx::showOkCancelDialog(GetCOREInterface()->GetMAXHWnd(), u"Vantor confirmation",
                               u"Really reset all Vantor render settings?", Wx::ICON_QUESTION)) {
        settings().resetToUserDefaults();
    }
}

void MainRollout::openMaterialLibrary() {
    // The library is an optional component, looked up at each click. A null interface means that
    // it is not installed, and the user gets a message instead of a browser.
    if (MaterialLibrary::FpInterface* const library = MaterialLibrary::findFpInterface()) {
        library->showBrowserIfPossible(true);
        return;
    }
    Wx::showOkDialog(GetCOREInterface()->GetMAXHWnd(), u"Vantor Error", u"Material Library is not installed.",
                     Wx::ICON_ERROR);
}

// Works only from stored values, never from what the controls show. The result of widgetOf is used
// without a null test, so each property named here must have its widget added in initParamsDlg;
// removing one there means removing its line here.
void MainRollout::updateEnabledStates() {
    MaxSettings& values = settings();
    const bool overrideOn = values.getProperty(MTL_OVERRIDE_ENABLED).asBool();
    widgetOf(MTL_OVERRIDE)->setEnabled(overrideOn);
    mPreserve->setEnabled(overrideOn);
    mOverrideList->setEnabled(overrideOn);
    mOverridePick->setEnabled(overrideOn);
    mOverrideDialog->updateControls();

    IParamBlock2* const block = values.getParamBlock();
    // The captions sum up the node lists, so they are set again here even when no enabled state
    // changes.
    mOverrideList->setText(listSummary(block, OVERRIDE_EXCLUDE, MTL_OVERRIDE_INCLUDE_MODE));
    mSelectedList->setText(listSummary(block, RENDER_SELECTED_LIST, RENDER_SELECTED_INCLUDE_MODE));

    // The noise limit and all three denoiser controls need both the progressive engine and
    // shading. With another engine they are all disabled, whatever denoiser is stored.
    const bool progressiveShading =
        values.getProperty(RENDER_ENGINE).asInt() == PROGRESSIVE_ENGINE && values.getProperty(SHADING_ENABLED).asBool();
    // Adaptivity is read only when the first two hold.
    widgetOf(NOISE_LIMIT)->setEnabled(progressiveShading && values.getProperty(ADAPTIVITY).asBool());
    // With progressive shading on, mode 2 (High Quality) enables both radius and amount, while
    // mode 1 (firefly removal) enables the amount alone. Modes 0 (none) and 3 (gather data)
    // disable both, as neither produces a denoised image to blend.
    const i32 mode = values.getProperty(DENOISER).asInt();
    widgetOf(DENOISER)->setEnabled(progressiveShading);
    widgetOf(DENOISE_RADIUS)->setEnabled(progressiveShading && mode == 2);
    widgetOf(DENOISE_AMOUNT)->setEnabled(progressiveShading && mode != 0 && mode != 3);

    mOverrideDialog->updateControls();
    mPreserve->setText(mOverrideDialog->summaryText());
    // Runs the paint work at once, so that controls shown or hidden by the Render Selected mode
    // follow a changed value without waiting for the next paint.
    refresh();
}

// A running render is judged by the window it uses, not by the setting: if it draws into a window
// of type 3 and the user then switches the setting to 2, the answer stays false until the render
// ends. Otherwise the setting decides.
bool MainRollout::canShowVfb() const {
    const SharedPtr<IFbWindow>& current = mRenderer.getFbWindow();
    if (isRenderInProgress() && current != nullptr && current->getType() == 3) {
        return false;
    }
    switch (mRenderer.getSettings().getProperty(VFB_TYPE).asInt()) {
    case 1:
        // With the 3ds Max frame buffer there is something to show only once an image has been
        // rendered.
        return GetCOREInterface()->GetLastRenderedImage() != nullptr;
    case 2:
        return true;
    default:
        // None (0), and the docked window (3), which has no window of its own to show.
        return false;
    }
}

// Whether a render runs is not a property, so no property change would report it; it is read
// afresh at each paint. Cost matters here, since this runs often.
void MainRollout::onPaintImpl() {
    const bool running = isRenderInProgress();
    for (Button* const button : {mResumeFile, mResumeLast, mStartInteractive, mLightMix}) {
        button->setEnabled(!running);
    }
    mShowVfb->setEnabled(canShowVfb());

    // The two sets of controls exclude each other. Mode 2 shows the object id with its label, mode
    // 3 shows the list and pick buttons with theirs, and modes 0 and 1 hide both sets because they
    // need no further input.
    const i32 mode = settings().getProperty(RENDER_SELECTED_MODE).asInt();
    for (const int item : {OBJECT_ID_EDIT, OBJECT_ID_SPINNER, OBJECT_ID_LABEL}) {
        setWindowShown(GetDlgItem(window(), item), mode == 2);
    }
    for (const int item : {SELECTED_LIST_BUTTON, SELECTED_PICK_BUTTON, LIST_LABEL}) {
        setWindowShown(GetDlgItem(window(), item), mode == 3);
    }
    // In mode 3 the button is left alone, so that a paint during a pick does not end it. In the
    // other modes it finishes enabled and is ready when the list is shown again.
    if (mode != 3) {
        // Disabling ends a pick that may still run on the hidden button.
        mSelectedPick->setEnabled(false);
        mSelectedPick->setEnabled(true);
    }
}

} // namespace Tulmar::Vantor
