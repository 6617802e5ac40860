/*
 * Runs the rollouts of the render elements. Init builds the pick buttons and list controls,
 * commands are forwarded to them, and paint derives enabled states and captions afresh from the
 * parameter block, so no separate copy of that state has to be kept in step. The procedures are
 * function-local statics that outlive their windows, which is why what init creates has to be
 * dropped again in onDestroy. The light-select rollout also depends on the production renderer: it
 * lists that renderer's background slots and can switch its background mode.
 */
#include "VantorMax/renderElements/ElementDialogs.h"

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/renderElements/ElementSetup.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"

#include "VantorMaxShared/RendererBackground.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/win/ComboBoxWrapper.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

namespace {
constexpr int SOURCE_NODE_ID_BUTTON = 2097;
constexpr int MIN_Z_SPINNER = 2216;
constexpr int MAX_Z_SPINNER = 2214;
constexpr int ENVIRO_DISTANCE_SPINNER = 2220;
/// One row of the mask rollout.
struct MaskRow {
    // The two ids always travel as a pair: the node list and the setting that says how the list is
    // to be read, as the summary and the list editor need both.
    ParamID nodes, include;
    int pick, list, materialSpinner, objectSpinner, materialBox, objectBox, manualBox;
};
// The position of a row matters: row 0 serves mode 0 and the later rows serve the other modes, and
// the same index selects the entry of mPickButtons. A further row also needs a larger mPickButtons
// and new bounds in the loops that count to 4.
constexpr MaskRow MASK_ROWS[] = {
    {208, 232, 2195, 2196, 2193, 2199, 2194, 2200, 2197},
    {540, 560, 2205, 2206, 2203, 2209, 2204, 2210, 2207},
    {541, 561, 2186, 2187, 2184, 2190, 2185, 2191, 2188},
    {542, 562, 2177, 2178, 2175, 2181, 2176, 2182, 2179},
};

constexpr int TEXMAP_PICK = 2217;
constexpr int TEXMAP_LIST = 2219;

constexpr int LIGHTS_LIST = 2436;
constexpr int LIGHTS_PICK = 2433;
constexpr int LIGHTS_REMOVE = 2435;
constexpr int LIGHTS_EDIT = 2434;
constexpr int INCLUDE_ENVIRONMENT = 13806;
constexpr int ENVIRONMENT_COMBO = 13805;
constexpr int MULTI_ENVIRONMENT = 13766;

void setCaption(HWND dialog, const int id, const String& text) {
    SetWindowTextW(GetDlgItem(dialog, id), text.toWide().c_str());
}

String objectListSummary(IParamBlock2* pb, const ParamID nodes, const ParamID include) {
    return formatNodeListSummary(pb, nodes, include, u"object", u"objects");
}

/// The renderer's scene block when 3ds Max's production renderer is the plug-in's; else null.
IParamBlock2* productionRendererBlock() {
    Renderer* const renderer = GetCOREInterface()->GetCurrentRenderer(false);
    // The class check guards the block access, since block 0 of a different renderer would hold
    // other parameters under the ids read here.
    return renderer != nullptr && renderer->ClassID() == VANTOR_RENDERER_CLASS_ID ? renderer->GetParamBlock(0) : nullptr;
}

} // namespace

MaskDlgProc::MaskDlgProc() = default;
MaskDlgProc::~MaskDlgProc() = default;

void MaskDlgProc::onInitDialog(TimeValue, IParamBlock2* pb, HWND hwnd) {
    for (size_t row = 0; row < 4; ++row) {
        mPickButtons[row] = std::make_unique<PickModeButton>();
        mPickButtons[row]->attach(pb, hwnd, MASK_ROWS[row].pick, MASK_ROWS[row].nodes, false);
    }
}

// The procedure object lives on after the window closes, so the buttons are destroyed here rather
// than left attached to a dead window and its block.
void MaskDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    for (std::unique_ptr<PickModeButton>& button : mPickButtons) {
        button.reset();
    }
}

void MaskDlgProc::onCommand(TimeValue, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    for (size_t row = 0; row < 4; ++row) {
        if (id == MASK_ROWS[row].list) {
            NodeListControl::changeListContent(pb, MASK_ROWS[row].nodes, MASK_ROWS[row].include, {});
        } else if (id == MASK_ROWS[row].pick && mPickButtons[row]) {
            // The high word of wParam carries the notification code, which is how a right click is
            // told from a plain press.
            mPickButtons[row]->onButton(HIWORD(wParam) == BN_RIGHTCLICK);
        }
    }
}

void MaskDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    if (pb == nullptr) {
        return;
    }
    const int mode = readPblockIntInRange(pb, 203, t);
    for (size_t row = 0; row < 4; ++row) {
        const MaskRow& r = MASK_ROWS[row];
        // Both sides must agree. In mode 0, row 0 gives true == true and is enabled, while row 2
        // gives false == true and is not. In mode 1, row 0 gives true == false and is disabled,
        // while rows 1 to 3 give false == false and are enabled.
        const bool enabled = (row == 0) == (mode == 0);
        for (const int id : {r.pick, r.materialSpinner, r.objectSpinner, r.materialBox, r.objectBox, r.manualBox,
                             r.list}) {
            setControlEnabled(id, enabled);
        }
        // A pick started before the mode changed would otherwise stay active for a row whose
        // controls are now disabled.
        if (!enabled && mPickButtons[row]) {
            mPickButtons[row]->endPickMode();
        }
        // Captions are renewed for disabled rows too, so they are already right when the mode
        // switches back.
        setCaption(hwnd, r.list, objectListSummary(pb, r.nodes, r.include));
    }
}

TexmapReDlgProc::TexmapReDlgProc() = default;
TexmapReDlgProc::~TexmapReDlgProc() = default;

void TexmapReDlgProc::onInitDialog(TimeValue, IParamBlock2* pb, HWND hwnd) {
    mPickButton = std::make_unique<PickModeButton>();
    // The button picks into 261, the node list that the editor and the caption below use together
    // with 262.
    mPickButton->attach(pb, hwnd, TEXMAP_PICK, 261, false);
}

void TexmapReDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    mPickButton.reset();
}

void TexmapReDlgProc::onCommand(TimeValue, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == TEXMAP_PICK && mPickButton) {
        mPickButton->onButton(HIWORD(wParam) == BN_RIGHTCLICK);
    } else if (LOWORD(wParam) == TEXMAP_LIST) {
        NodeListControl::changeListContent(pb, 261, 262, {});
    }
}

void TexmapReDlgProc::onPaint(TimeValue, IParamBlock2* pb, HWND hwnd) {
    if (pb != nullptr) {
        setCaption(hwnd, TEXMAP_LIST, objectListSummary(pb, 261, 262));
    }
}

LightSelectDlgProc::LightSelectDlgProc() = default;
LightSelectDlgProc::~LightSelectDlgProc() = default;

void LightSelectDlgProc::onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    // Kept because refreshEnvironments receives just the renderer's block, while the stored choice
    // lives in the element's own block. It must be set before fillEnvironments runs, or the
    // selection would fall back to 0.
    mBlock = pb;
    mList = std::make_unique<NodeListControl>();
    mList->bind(hwnd, LIGHTS_LIST, LIGHTS_PICK, LIGHTS_REMOVE, LIGHTS_EDIT, pb, 750);
    mCombo = GetDlgItem(hwnd, ENVIRONMENT_COMBO);
    if (mCombo != nullptr) {
        // With another production renderer the combo box stays unfilled, as there are no
        // background slots to read.
        if (IParamBlock2* const rendererBlock = productionRendererBlock()) {
            fillEnvironments(rendererBlock, t);
        }
    }
}

// Clearing mCombo also turns refreshEnvironments into a no-op, which matters because the shared
// procedure can still be reached while the rollout is closed.
void LightSelectDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    mEnvironmentDialog.reset();
    mList.reset();
    mCombo = nullptr;
    mBlock = nullptr;
}

// Callers must have checked both mCombo and rendererBlock; neither is tested here.
void LightSelectDlgProc::fillEnvironments(IParamBlock2* rendererBlock, const TimeValue t) {
    WinApi::ComboBoxWrapper combo{WindowHandle(mCombo)};
    // Emptied first because a refresh runs on a box that is already filled and would otherwise
    // list the slots twice.
    combo.reset();
    const Stack<BackgroundSource> slots = readRendererBackground(rendererBlock, t);
    for (i32 i = 0; i < slots.size(); ++i) {
        // Slot 1 with a map named Sky reads "1: Sky"; a slot without a map reads "None" without a
        // number.
        const String text =
            slots[i].map != nullptr ? String::fromInt(i) + u": " + String(slots[i].map->GetName().data()) : u"None";
        // Empty slots are listed as well, so the value stored with an entry equals its position in
        // the order of adding.
        combo.add(text, i);
    }
    const int stored = mBlock != nullptr ? mBlock->GetInt(754, t) : 0;
    // The stored index can exceed the current slots: with 3 stored and 2 slots nothing is
    // selected, and the parameter keeps its 3.
    if (stored < slots.size()) {
        combo.select(stored);
    }
}

void LightSelectDlgProc::refreshEnvironments(IParamBlock2* rendererBlock, const TimeValue t) {
    if (mCombo != nullptr && rendererBlock != nullptr) {
        fillEnvironments(rendererBlock, t);
    }
}

void LightSelectDlgProc::onCommand(TimeValue, IParamBlock2*, HWND hwnd, const WPARAM wParam, LPARAM) {
    // The list control gets the first look at the command; what it handles goes no further.
    if (mList && mList->handleCommand(wParam)) {
        return;
    }
    // The renderer is looked up just for the multiple-maps button, and just when the production
    // renderer is the plug-in's. Other commands leave the pointer null and end below.
    VantorMax* const renderer = LOWORD(wParam) == MULTI_ENVIRONMENT && productionRendererBlock() != nullptr
                                    ? getActiveVantorMax()
                                    : nullptr;
    if (renderer == nullptr) {
        return;
    }
    MaxSettings& settings = renderer->getSettings();
    // Value 2 is the multiple maps mode that the prompt asks for. When it is already set, the
    // question is skipped and the dialog opens directly.
    if (settings.getProperty(SettingId::BG_SOURCE).asInt() != 2) {
        if (!Wx::showYesNoDialog(hwnd, u"Switch to multiple environment maps mode?",
                                 u"Environment must be in multiple maps mode to set up multiple environment maps. "
                                 u"Change now?",
                                 Wx::ICON_QUESTION)) {
            // Declining leaves the setting as it was and opens no dialog.
            return;
        }
        settings.setProperty(SettingId::BG_SOURCE, Property(2));
    }
    mEnvironmentDialog = EnvironmentDialog::getShared(hwnd, settings);
    mEnvironmentDialog->show();
}

void LightSelectDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (pb == nullptr) {
        return;
    }
    // Value 0 of 753 makes the explicit light list apply; otherwise the list, its buttons and the
    // include-environment box are disabled.
    const bool specific = readPblockIntInRange(pb, 753, t) == 0;
    for (const int id : {LIGHTS_LIST, LIGHTS_PICK, LIGHTS_REMOVE, LIGHTS_EDIT, INCLUDE_ENVIRONMENT}) {
        setControlEnabled(id, specific);
    }
    // Independent of 753: the combo box and the multiple-maps button follow 752 alone.
    const bool environment = pb->GetInt(752, t) != 0;
    setControlEnabled(ENVIRONMENT_COMBO, environment);
    setControlEnabled(MULTI_ENVIRONMENT, environment);
}

// May be called whether or not the rollout is open, and with a null block; refreshEnvironments
// then does nothing.
void refreshLightSelectDialog(IParamBlock2* rendererBlock) {
    lightSelectDlgProc().refreshEnvironments(rendererBlock, GetCOREInterface()->GetTime());
}

void IdDlgProc::handleInitDialog(TimeValue) {
    if (!isDevelopmentEnviro()) {
        setControlVisible(SOURCE_NODE_ID_BUTTON, false);
    }
}

void SamplingFocusDlgProc::handleInitTooltips() {
    setParamTooltip(701, u"Linear brightness multiplier of the displayed values.");
}

void ZDepthDlgProc::handlePaint(const TimeValue t) {
    // This handler is passed no block, so it asks for the one behind the parameter map, which may
    // be null.
    IParamBlock2* const block = paramMapParamBlock();
    if (block == nullptr) {
        return;
    }
    // The two switches work in opposite directions: turning on the camera range disables the
    // minimum and maximum spinners, while turning on the override enables the distance spinner.
    const bool cameraRange = block->GetInt(198, t) != 0;
    const bool overrideDistance = block->GetInt(1204, t) != 0;
    setControlEnabled(MIN_Z_SPINNER, !cameraRange);
    setControlEnabled(MAX_Z_SPINNER, !cameraRange);
    setControlEnabled(ENVIRO_DISTANCE_SPINNER, overrideDistance);
}

void ZDepthDlgProc::handleInitTooltips() {
    const String text =
        u"When the override is enabled, all environment will be reported as if it was geometry at this specified "
        u"distance.";
    setParamTooltip(1203, text);
    // 1204 is the switch that handlePaint reads for the distance spinner, so it shares the
    // explanation with 1203.
    setParamTooltip(1204, text);
}

void VelocityDlgProc::handleInitTooltips() {
    setParamTooltip(70, u"Intensity multiplier that scales the velocity globally up or down.");
    setParamTooltip(71, u"Constant offset added to the velocity pass. Some postprocessing tools require offset 0.5 to "
                        u"bring negative values to positive ones.");
    setParamTooltip(72, u"Velocity element mode. In 'Camera' mode the movement relative to screen is shown, with "
                        u"movement to right being red, and movement up being green. Both object and camera movement "
                        u"is taken into account. In 'World' mode the object movement in world space (XYZ represented "
                        u"as RGB) is shown. Camera movement is ignored in this mode.");
}

// Like the accessors below, this builds its object on the first call and returns the same one
// afterwards, so callers share a single set of dialog state.
IdDlgProc& idDlgProc() {
    static IdDlgProc proc;
    return proc;
}
SamplingFocusDlgProc& samplingFocusDlgProc() {
    static SamplingFocusDlgProc proc;
    return proc;
}
ZDepthDlgProc& zDepthDlgProc() {
    static ZDepthDlgProc proc;
    return proc;
}
VelocityDlgProc& velocityDlgProc() {
    static VelocityDlgProc proc;
    return proc;
}
MaskDlgProc& maskDlgProc() {
    static MaskDlgProc proc;
    return proc;
}
TexmapReDlgProc& texmapReDlgProc() {
    static TexmapReDlgProc proc;
    return proc;
}
LightSelectDlgProc& lightSelectDlgProc() {
    static LightSelectDlgProc proc;
    return proc;
}

} // namespace Tulmar::Vantor
