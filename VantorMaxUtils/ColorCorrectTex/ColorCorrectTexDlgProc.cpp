/*
 * Drives the map's rollout beyond what the block's bound controls do by themselves. onInitDialog()
 * acquires the custom buttons and swatches, onPaint() sets their texts, colours and enabled states
 * from the block, onCommand() handles the LUT and curve editor buttons, and onDestroy() releases
 * what was acquired and closes the curve editor. The control pointers are null outside that span
 * or when the dialog lacks a control, so each use checks them first.
 */
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTexDlgProc.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectCurveEditor.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Light/LightUnits.h"

#include "tulmar/math/FastMath.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

using namespace ColorCorrectTexParams;

namespace {

// The checkboxes, the spinner and the map button repeat ids bound to parameters in the block
// descriptor, so a change must be made in both places. The swatches, the LUT file button and the
// curve editor button have no parameter bound and are served only here.
enum : int {
    LEGACY_CHECKBOX = 5336,
    COPIED_MAP_BUTTON = 16591,
    TEMPERATURE_SWATCH = 16588,
    TINT_SWATCH = 5424,
    LUT_FILE_BUTTON = 6373,
    LUT_LOG_CHECKBOX = 5022,
    LUT_OPACITY_SPINNER = 5017,
    CURVE_EDITOR_BUTTON = 5425,
};

/// The spinners and checkboxes of the map's own settings.
constexpr int OWN_SETTINGS_CONTROLS[] = {5008, 5010, 6115, 6903, 5012, 5074, 5078, 6079, 5014, 6390, 5020, 5166};

// Clamped before the conversion, since a byte would wrap: 1.2 gives 306, which would turn into 50
// instead of 255. Rounding goes to the nearest value, so 0.5 gives 128.
BYTE swatchByte(const float v) {
    return BYTE(std::lround(std::clamp(v * 255.f, 0.f, 255.f)));
}

void setButtonText(ICustButton* button, const String& text) {
    if (button != nullptr) {
        button->SetText(text.toWide().c_str());
    }
}

/// The green (positive) or magenta (negative) cast of a green–magenta tint, exaggerated 4 times around grey.
COLORREF greenMagentaSwatchColor(const float tint) {
    // Makes a neutral tint exactly grey, whatever error powApprox() has.
    if (std::abs(tint) < 1e-4f) {
        return RGB(128, 128, 128);
    }
    // Splits the tint so that one of p and n is zero, with e the remaining neutral share. The base
    // is 0.5, so a larger exponent darkens a channel. A tint of 1 gives about 0.375 for red and
    // blue and 0.613 for green, shown after the stretch as roughly 0 and 242; a tint of -1 swaps
    // the two.
    const float p = std::max(tint, 0.f);
    const float n = std::max(-tint, 0.f);
    const float e = 1.f - std::abs(tint);
    const float redBlue = powApprox(0.5f, 1.4142135f * p + 0.70710677f * n + e);
    const float green = powApprox(0.5f, 0.70710677f * p + 1.4142135f * n + e);
    const auto shown = [](const float c) { return swatchByte((c - 0.5f) * 4.f + 0.5f); };
    return RGB(shown(redBlue), shown(green), shown(redBlue));
}

} // namespace

void ColorCorrectTexDlgProc::onInitDialog(TimeValue, IParamBlock2*, const HWND hwnd) {
    mLutButton.button = GetICustButton(GetDlgItem(hwnd, LUT_FILE_BUTTON));
    mLutButton.fileParam = LUT_FILE;
    if (mLutButton.button != nullptr) {
        // Without this the button sends no BN_RIGHTCLICK, and the file menu in onCommand() would
        // not open.
        mLutButton.button->SetRightClickNotify(TRUE);
    }
    mEditorButton = GetICustButton(GetDlgItem(hwnd, CURVE_EDITOR_BUTTON));
    mTemperatureSwatch = GetIColorSwatch(GetDlgItem(hwnd, TEMPERATURE_SWATCH));
    mTintSwatch = GetIColorSwatch(GetDlgItem(hwnd, TINT_SWATCH));
    for (IColorSwatch* const swatch : {mTemperatureSwatch, mTintSwatch}) {
        if (swatch != nullptr) {
            // The swatches only display a colour worked out from a spinner, so clicking them must
            // not open a colour picker.
            swatch->Disable();
        }
    }
}

void ColorCorrectTexDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    releaseControls();
    // The dialog was opened with the rollout's window as its parent, so it goes when the rollout
    // does.
    if (ColorCorrectCurveEditor::editor() != nullptr) {
        ColorCorrectCurveEditor::close();
    }
}

void ColorCorrectTexDlgProc::releaseControls() {
    if (mLutButton.button != nullptr) {
        ReleaseICustButton(mLutButton.button);
        mLutButton.button = nullptr;
    }
    if (mEditorButton != nullptr) {
        ReleaseICustButton(mEditorButton);
        mEditorButton = nullptr;
    }
    // Loops over the addresses of the members, so that the members themselves become null and a
    // second call releases nothing twice.
    for (IColorSwatch** const swatch : {&mTemperatureSwatch, &mTintSwatch}) {
        if (*swatch != nullptr) {
            ReleaseIColorSwatch(*swatch);
            *swatch = nullptr;
        }
    }
}

void ColorCorrectTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (pb == nullptr) {
        return;
    }
    const bool own = getIntInRange(*pb, CONTROLS_SOURCE, t) == 0;
    setControlEnabled(COPIED_MAP_BUTTON, !own);
    for (const int id : OWN_SETTINGS_CONTROLS) {
        setControlEnabled(id, own);
    }
    const String lutFile = readPbString(pb, LUT_FILE, t);
    setButtonText(mLutButton.button, lutFile.isEmpty() ? String(u"None") : lutFile);
    // These three controls need both conditions: with the settings taken from another map they are
    // disabled even if the LUT is switched on. The curve editor button follows the same pattern
    // with its own checkbox.
    const bool lut = own && pb->GetInt(LUT_ENABLE, t) != 0;
    for (const int id : {int(LUT_FILE_BUTTON), int(LUT_LOG_CHECKBOX), int(LUT_OPACITY_SPINNER)}) {
        setControlEnabled(id, lut);
    }
    setControlEnabled(CURVE_EDITOR_BUTTON, own && pb->GetInt(CURVE_ENABLED, t) != 0);
    // Shown only for scenes that upgradeBlock() marked as having colour mapping switched off.
    setControlVisible(LEGACY_CHECKBOX, pb->GetInt(SHOW_AFFECTED_BY_COLOR_MAPPING, t) != 0);
    if (mTemperatureSwatch != nullptr) {
        // FALSE sets the colour without sending a change notification.
        mTemperatureSwatch->SetColor(blackbodySwatchColor(pb->GetFloat(TEMPERATURE, t)), FALSE);
    }
    if (mTintSwatch != nullptr) {
        mTintSwatch->SetColor(greenMagentaSwatchColor(pb->GetFloat(GREEN_MAGENTA_TINT, t)), FALSE);
    }
}

void ColorCorrectTexDlgProc::onCommand(const TimeValue t, IParamBlock2* pb, const HWND hwnd, const WPARAM wParam,
                                       LPARAM) {
    if (pb == nullptr) {
        return;
    }
    switch (LOWORD(wParam)) {
    case CURVE_EDITOR_BUTTON:
        if (auto* const map = dynamic_cast<ColorCorrectTex*>(pb->GetOwner())) {
            ColorCorrectCurveEditor::open(*map, t, hwnd);
        }
        return;
    case LUT_FILE_BUTTON:
        if (mLutButton.button == nullptr) {
            return;
        }
        // A right click opens the file menu only when a file is set; another notification from
        // this button goes on to the file browser.
        if (HIWORD(wParam) == BN_RIGHTCLICK) {
            if (!readPbString(pb, LUT_FILE, t).isEmpty()) {
                showFilePopupMenu(mLutButton, pb, t);
            }
            return;
        }
        browseForFile(mLutButton, pb, t, GetCOREInterface()->GetMAXHWnd(), u"Select a LUT file",
                      {Io::FileFilter::LUT_FILES}, Io::Path());
        return;
    default:
        return;
    }
}

void ColorCorrectTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(CONTROLS_SOURCE,
                    u"If set to 'Use settings from map', the map will use parameters of another ColorCorrectionMap "
                    u"instead of the ones below. This option thus allows to apply the same color correction on "
                    u"multiple maps.");
    setParamTooltip(AFFECTED_BY_COLOR_MAPPING,
                    u"When this checkbox is disabled, any post-production tone mapping is removed from this texture. "
                    u"This can be useful for displaying an emission/backplate texture that exactly matches the input "
                    u"bitmap in the resulting render under any colormapping. For this feature to work correctly, the "
                    u"colormapping cannot be changed after the render is started.");
}

} // namespace Tulmar::Vantor
