/*
 * Drives the three rollouts of the light's parameter panel. Painting reads the block and, through
 * its owner, the light, then enables controls and refreshes the swatch, button text and message;
 * commands handle the buttons that are not plain parameters. The IES page also holds a custom
 * button from dialog creation to destruction, and its handlers test that pointer before using it.
 */
#include "VantorMaxUtils/Light/LightDlgProcs.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/Light/LightUnits.h"

#include "maxsdk/FPValue.h"
#include "maxsdk/MaxScript.h"

#include "tulmar/io/StandardPaths.h"

namespace Tulmar::Vantor {

namespace {

// Controls of "Vantor Light".
constexpr int LISTER_BUTTON = 16419;
constexpr int KELVIN_PREVIEW = 5259;
constexpr int SEGMENTS_SPINNER = 5273;
constexpr int HEIGHT_SPINNER = 5269;
constexpr int DIRECTIONALITY_SPINNER = 5267;
constexpr int TWOSIDED_CHECK = 5902;
constexpr int TARGETED_CHECK = 5227;
constexpr int KELVIN_SPINNER = 5133;
constexpr int COLOR_SWATCH = 5257;
constexpr int TEXMAP_BUTTON = 5748;
// Controls of "Nonphysical properties".
constexpr int EXCLUDE_LIST_BUTTON = 5261;
constexpr int EXCLUDE_PICK_BUTTON = 6236;
// Controls of "IES".
constexpr int IES_FILE_BUTTON = 5193;
constexpr int IES_MESSAGE = 5190;

// Null for a missing block, and for one with no owner or an owner that is not a Light; callers
// must test for it.
Light* lightOf(IParamBlock2* pb) {
    return pb ? dynamic_cast<Light*>(pb->GetOwner()) : nullptr;
}

} // namespace

void LightMainProc::onCommand(TimeValue, IParamBlock2*, HWND, const WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != LISTER_BUTTON) {
        return;
    }
    FPValue result;
    // TRUE keeps the script's own error reports quiet, and the message box below tells of the
    // failure instead. That covers a script that did not run as well as one that returned
    // something other than the integer 1.
    const BOOL ran = ExecuteMAXScriptScript(L"VantorRenderer.VantorFp.showListerDialog(1)", TRUE, &result);
    if (!ran || result.type != TYPE_INT || result.i != 1) {
        MessageBoxW(GetCOREInterface()->GetMAXHWnd(), L"Unable to run Vantor Lister.", L"Vantor error",
                    MB_OK | MB_ICONERROR);
    }
}

void LightMainProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    Light* light = lightOf(pb);
    if (!light) {
        return;
    }
    const auto shape = LightShape(pb->GetInt(LIGHT_SHAPE, t));
    const auto mode = LightColorMode(pb->GetInt(LIGHT_COLOR_MODE, t));
    // A disk thus gets segments, directionality and two-sided but no height; a cylinder gets
    // segments and height, a sphere segments alone.
    const bool flat = shape == LightShape::RECTANGLE || shape == LightShape::DISK;
    setControlEnabled(SEGMENTS_SPINNER, shape != LightShape::RECTANGLE);
    setControlEnabled(HEIGHT_SPINNER, shape == LightShape::RECTANGLE || shape == LightShape::CYLINDER);
    setControlEnabled(DIRECTIONALITY_SPINNER, flat);
    setControlEnabled(TWOSIDED_CHECK, flat);
    setControlEnabled(TARGETED_CHECK, !nodesOfBaseObject(light).empty());
    // At most one of the three colour controls is enabled, the one belonging to the current mode.
    setControlEnabled(KELVIN_SPINNER, mode == LightColorMode::KELVIN);
    setControlEnabled(COLOR_SWATCH, mode == LightColorMode::DIRECT);
    setControlEnabled(TEXMAP_BUTTON, mode == LightColorMode::TEXMAP);
    // The preview is derived from the temperature, so it is recomputed at each paint. FALSE keeps
    // the swatch from notifying the dialog, so that showing the preview does not look like a
    // user's edit. The interface must be released once it has been obtained.
    if (IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(hwnd, KELVIN_PREVIEW))) {
        swatch->SetColor(blackbodySwatchColor(pb->GetFloat(LIGHT_BLACKBODY_TEMP, t)), FALSE);
        ReleaseIColorSwatch(swatch);
    }
}

void LightMainProc::initTooltips(IParamMap2*) {
    setParamTooltip(LIGHT_INTENSITY_UNITS, u"Physical units for the light emission. The default option (W/(sr.m^2)) "
                                           u"is in Vantor equal to the \"image units\".");
    setParamTooltip(LIGHT_DIRECTIONALITY, u"How concentrated the light emission should be around the normal. Higher "
                                          u"values create a spotlight effect.");
    setParamTooltip(LIGHT_SEGMENTS, u"How many segments the geometry of the light will have. NOTE: when possible, "
                                    u"spheres are represented as ideal spheres during rendering, ignoring this value.");
    setParamTooltip(LIGHT_GIZMO_SIZE, u"Size of the viewport lines/gonioweb indicating direction of light emission. "
                                      u"Set to 0 to disable them.");
    setParamTooltip(LIGHT_TWOSIDED, u"When enabled, the light also emits on the back side. When disabled, it is black "
                                    u"on the back side.");
    setParamTooltip(LIGHT_VIEWPORT_WIREFRAME, u"When enabled, the light is drawn in the viewport in wireframe. Has no "
                                              u"effect on the rendering.");
}

// The buttons are handled by the base class, told here which two controls and which two parameters
// to work on.
LightFakesProc::LightFakesProc()
    : ExcludeListDlgProc(EXCLUDE_LIST_BUTTON, EXCLUDE_PICK_BUTTON, LIGHT_EXCLUDE_LIST, LIGHT_EXCLUDE_INCLUDE_MODE,
                         false) {}

void LightFakesProc::initTooltips(IParamMap2*) {
    setParamTooltip(LIGHT_SHADOWCATCHER_ILLUMINATOR,
                    u"Used in combination with shadow catcher materials. If enabled, this light illuminates the "
                    u"shadow catcher instead of casting shadows on it. Enable for CG lights that are being added to "
                    u"the footage and are not present in the 2D backplate/footage.");
    setParamTooltip(LIGHT_NONDIRECTIONAL_FAKE,
                    u"When on, the light will continue to emit light in a focused cone or via an IES profile as "
                    u"before, but it will appear as non-directional when viewed directly from a camera.\n\nThis fixes "
                    u"the black appearance of directional lights when viewed from an angle, which although "
                    u"physically correct, may be surprising and unwanted.");
    setParamTooltip(LIGHT_VISIBLE_DIRECTLY, u"Makes the light directly visible to the camera.");
    setParamTooltip(LIGHT_OCCLUDE_OTHER_LIGHTS, u"When enabled, this light blocks shadow rays from other lights in "
                                                u"the scene. That is to say, its geometry casts shadows when other "
                                                u"lights shine at it.");
}

// Until the button is set here, onCommand() ignores every click and onPaint() leaves the button
// text alone.
void LightIesProc::onInitDialog(TimeValue, IParamBlock2*, HWND hwnd) {
    mFileButton.button = GetICustButton(GetDlgItem(hwnd, IES_FILE_BUTTON));
    mFileButton.fileParam = LIGHT_IES_FILE;
}

// Gives back the custom button obtained in onInitDialog(). Clearing the pointer makes a late
// command or paint skip the button, and a second call here do nothing.
void LightIesProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    if (mFileButton.button) {
        ReleaseICustButton(mFileButton.button);
        mFileButton.button = nullptr;
    }
}

void LightIesProc::onCommand(const TimeValue t, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != IES_FILE_BUTTON || !pb || !mFileButton.button) {
        return;
    }
    // A right click ends here whether or not there was a path, so it never opens the file browser.
    // The parameter is written only if it holds a path, which spares a needless change.
    if (HIWORD(wParam) == BN_RIGHTCLICK) {
        const MCHAR* file = pb->GetStr(LIGHT_IES_FILE, t);
        if (file && *file) {
            pb->SetValue(LIGHT_IES_FILE, 0, L"");
        }
        return;
    }
    // Looked up at the first browse and kept for the rest of the session; a missing bundle gives
    // an empty path.
    static const Tulmar::Io::Path iesFolder = Tulmar::Io::StandardPaths::iesBundle().value_or(Tulmar::Io::Path());
    browseForFile(mFileButton, pb, t, GetCOREInterface()->GetMAXHWnd(), String(u"Select an IES profile..."),
                  {Tulmar::Io::FileFilter{u"IES profiles", {u"ies"}}}, iesFolder);
}

void LightIesProc::onPaint(TimeValue, IParamBlock2* pb, HWND hwnd) {
    Light* light = lightOf(pb);
    if (!light) {
        return;
    }
    // The name and message shown below describe the loaded profile, so any pending load has to
    // happen before they are read.
    light->loadIesIfNeeded();
    if (mFileButton.button) {
        mFileButton.button->SetText(light->iesDisplayName().toWide().c_str());
    }
    SetWindowTextW(GetDlgItem(hwnd, IES_MESSAGE), light->iesMessage().toWide().c_str());
}

void LightIesProc::initTooltips(IParamMap2*) {
    setParamTooltip(LIGHT_IES_SHARPNESS, u"A fake that modifies the light emission to preserve sharp illumination "
                                         u"patterns even with large area lights. These patterns would otherwise get "
                                         u"more blurred with increasing light size.");
}

} // namespace Tulmar::Vantor
