/*
 * Creates the exposure, tone mapping, LUT and sharpening controls, binds them to property ids, and
 * greys out those that the current settings leave without effect. The spinner tables at the top
 * feed initParamsDlg; updateEnabledStates later reads the stored switches and finds the widgets
 * again by the same ids. The two LUT buttons do not go through a widget's commit: they write
 * straight to the settings and then have the LUT widget reread them, so initParamsDlg must have
 * registered that widget first.
 */
#include "VantorMax/settings/dialogRollouts/PostProcessingRollout.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/LutLookup.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/dialogRollouts/LutFilesWidget.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmarwx/FileDialogs.h"

namespace Tulmar::Vantor {

namespace {

// Each id here creates a control and is met again in updateEnabledStates, directly or through the
// sharpening rows. Both places must use the same number, since the setting and its widget are
// found by it.
constexpr i32 ISO = 341;
constexpr i32 EXPOSURE_VALUE = 340;
constexpr i32 LUT_OPACITY = 366;
constexpr i32 LUT_LOG_SPACE = 367;
constexpr i32 SHARPEN_BLUR_ENABLED = 383;
constexpr i32 SHARPEN_AMOUNT = 379;
constexpr i32 SHARPEN_RADIUS = 380;
constexpr i32 BLUR_RADIUS = 382;
/// The command of the folder button's context menu.
constexpr UINT OPEN_LUT_IN_FOLDER = 1;

// The first number of an item is the stored value, the second the id of its radio button. The list
// is built on the first call and then lives on, so the returned reference stays valid.
const Stack<Radio::Item>& exposureTypes() {
    static const Stack<Radio::Item> items{
        {0, 2369,
         u"When using simple exposure mode, only the EV exposure parameter will be used to determine the image "
         u"brightness."},
        {1, 2370,
         u"When using photographic exposure mode, the image brightness will be computed from shutter speed, f-stop, "
         u"and ISO, just like in a real camera."},
    };
    return items;
}

// A row gives property, edit field, spinner and tooltip; the scale is left at 1.0, so the stored
// number equals the shown one. Shutter speed is therefore stored as the reciprocal: 125 stands for
// 1/125 s. The first four rows have enable rules in updateEnabledStates, the last three have none
// and do not depend on the exposure mode.
constexpr SpinnerRow EXPOSURE_SPINNERS[] = {
    {SettingId::SHUTTER_SPEED, 2124, 2125,
     u"This parameter affects the image exposure (when using photographic exposure) and length of the motion blur "
     u"effect. The input value is reciprocal of the result, so to set shutter speed to 1/125 s, input 125. Longer "
     u"exposure times increase exposure and motion blur length, and vice versa.\n\nStandard values used in "
     u"photography are: 1, 1/2, 1/8, 1/15, 1/25, 1/30, 1/50, 1/60, 1/125, 1/150, 1/250, 1/500, 1/1000."},
    {SettingId::DOF_FSTOP, 2061, 2062,
     u"This parameter affects the depth of field effect and image exposure (when using photographic exposure). "
     u"Decreasing this value increases the exposure and the depth of field effect amount, and vice "
     u"versa.\n\nStandard values used in photography are: 0.7,  1,  1.4,  2,  2.8,  4,  5.6,  8,  11,  16,  22,  32."},
    {ISO, 2102, 2103,
     u"This parameter affects image exposure when photographic exposure is turned on. Increasing this value "
     u"increases exposure and vice versa.\n\nStandard values used in photography are: 50,  100,  200,  400,  800,  "
     u"1600,  3200."},
    {EXPOSURE_VALUE, 2041, 2042,
     u"Used only with the simple exposure mode. Positive values increase exposure, negative values decrease it. Can "
     u"be interactively changed during/after rendering."},
    {332, 2043, 2044,
     u"Compresses highlights in the image to reduce/remove burned-out areas. Increasing the value removes "
     u"burned-out areas, decreasing it amplifies highlights. \n\nBeware that values other than default result in "
     u"NONLINEAR output. So when composing render elements together, this value must be 1.0 to get correct "
     u"results."},
    {333, 2037, 2038, u"Sets the white balance point using Kelvin temperature, often used in photography."},
    {891, 2466, 2543,
     u"Complement of temperature in white balance. Setting a negative value will result in magenta-looking "
     u"picture, while a positive value will lead to greenish picture. The default value 0.0 has no effect."},
};

// None of these rows is touched by updateEnabledStates, so the tone controls depend neither on the
// exposure mode nor on the LUT switch.
constexpr SpinnerRow TONE_SPINNERS[] = {
    {339, 2039, 2040,
     u"Values greater than 1 increase the image contrast, values below 1 decrease it. \n\nBeware that values other "
     u"than default result in NONLINEAR output. So when composing render elements together, this value must be 1.0 "
     u"to get correct results."},
    {348, 2471, 2472,
     u"Positive values increase image saturation, negative values decrease it. \n\nBeware that values other than "
     u"default result in NONLINEAR output. So when composing render elements together, this value must be 0.0 to "
     u"get correct results."},
    {346, 2047, 2474,
     u"Applies filmic tone mapping to bright regions of the image, resulting in subtle highlight compression "
     u"without loss of color saturation.\n\nBeware that values other than default result in NONLINEAR output. So "
     u"when composing render elements together, this value must be 0.0 to get correct results."},
    {347, 2475, 2476,
     u"Applies filmic tone mapping to dark regions of the image, resulting in increased richness/saturation of "
     u"shadows. \n\nBeware that values other than default result in NONLINEAR output. So when composing render "
     u"elements together, this value must be 0.0 to get correct results."},
    {349, 2443, 2446,
     u"Simulates real world camera vignette by darkening the edges of the image. Values greater than 0.0 increase "
     u"the area affected by the vignette."},
};

// Used twice: initParamsDlg creates the spinners from it, and updateEnabledStates walks it to
// switch them with the sharpen/blur check box. A row added here follows that check box without
// further code.
constexpr SpinnerRow SHARPEN_SPINNERS[] = {
    {SHARPEN_AMOUNT, 2473, 2477,
     u"Applies sharpening to the image. Increasing this amount leads to a sharper image, while setting the amount "
     u"to zero switches off this filter."},
    {SHARPEN_RADIUS, 2451, 2453,
     u"Sets the pixel radius used during sharpening. Higher values lead to more extensive sharpening."},
    {BLUR_RADIUS, 2452, 2454,
     u"Sets the pixel radius used during blurring. Higher values lead to a greater blurring effect."},
};

// The time at which the LUT handlers below read and write; it is the same one TableRollout's read
// helpers use.
TimeValue now() {
    return GetCOREInterface()->GetTime();
}

} // namespace

// Pairs each property with control ids of the dialog template. A spinner takes two ids, the edit
// field first and then the arrows.
void PostProcessingRollout::initParamsDlg() {
    addRadio(SettingId::COLORMAP_EXPOSURE_TYPE, exposureTypes());
    addSpinners(EXPOSURE_SPINNERS);
    addColorswatch(SettingId::TONE_MAPPING_TINT, 2342, u"Color tint",
                   u"Sets the overall color tint of the scene. The entire image is multiplied by this color. This can "
                   u"be used both to add and remove color tint from the image.\n\nTo add tint, just select the color "
                   u"of the tint directly. To remove tint from any rendered object, pick its color using the 'pick "
                   u"inverse' eyedropper in Vantor Improved Color Picker.");
    addSpinners(TONE_SPINNERS);
    addCheckBox(SettingId::LUT_ENABLE, 2425,
                u"Enable the Look-up table (LUT) color transform. This allows quickly changing the overall look of "
                u"the image by applying one of many ready-made LUTs.");
    addSpinner(LUT_OPACITY, 2422, 2423,
               u"Sets the opacity of the LUT transform. Value 0.0 does not change the result at all, while the "
               u"default value 1.0 applies the full color transform according to the selected LUT file. \n\nBeware "
               u"that values other than zero result in NONLINEAR output. So when composing render elements "
               u"together, this value must be 0.0 to get correct results.");
    addCheckBox(LUT_LOG_SPACE, 2426,
                u"Check if the selected LUT file is designed for Log cameras. None of the Vantor bundled LUTs need "
                u"this, but if your LUT gives you washed-out result, you should enable this checkbox.");
    // Only this button's action looks at which mouse button was used. Both buttons are created
    // before the LUT widget because its constructor takes references to them.
    Button& browse = addButton(2424, [this](IRollout&, const bool left) { browseLut(left); }, true, {});
    Button& builtIn =
        addButton(2427, [this](IRollout&, bool) { useDefaultLut(); }, false, u"Open the LUTs bundled with Vantor.");
    // Registered under the LUT path property, which is how lutFiles() and enable() find it.
    // Another widget type under that id would make the cast in lutFiles() throw.
    registerWidget(std::make_unique<LutFilesWidget>(window(), 2424, browse, builtIn, 2421, SettingId::PARAM_LUT_PATH),
                   {SettingId::PARAM_LUT_PATH}, {2421}, {});
    addCheckBox(SHARPEN_BLUR_ENABLED, 2429,
                u"Enables post-processing sharpening and/or blurring of the image.\n\nNote: All sharpening/blurring "
                u"controls can be interactively changed during/after rendering.");
    addSpinners(SHARPEN_SPINNERS);
}

// Works from the stored values, not from the controls, so a changed switch takes effect here only
// once it has been committed.
void PostProcessingRollout::updateEnabledStates() {
    // 1 is the photographic item of exposureTypes(); any other stored value counts as simple mode.
    const bool photo = readInt(SettingId::COLORMAP_EXPOSURE_TYPE) == 1;
    const bool dof = readBool(SettingId::DOF_USE);
    // Motion blur of either kind is enough to keep the shutter speed in use.
    const bool mb = readBool(SettingId::MB_USE_GEOMETRY) || readBool(SettingId::MB_USE_CAMERA);
    enable(ISO, photo);
    // The f-stop also sizes the depth of field and the shutter speed the motion blur.
    enable(SettingId::DOF_FSTOP, photo || dof);
    // Example: in simple mode with depth of field on and motion blur off, the f-stop stays
    // enabled, the shutter speed and ISO are greyed out, and the exposure value is active.
    enable(SettingId::SHUTTER_SPEED, photo || mb);
    enable(EXPOSURE_VALUE, !photo);
    const bool lut = readBool(SettingId::LUT_ENABLE);
    for (const i32 property : {SettingId::PARAM_LUT_PATH, LUT_OPACITY, LUT_LOG_SPACE}) {
        enable(property, lut);
    }
    const bool sharp = readBool(SHARPEN_BLUR_ENABLED);
    for (const SpinnerRow& row : SHARPEN_SPINNERS) {
        enable(row.property, sharp);
    }
}

// Valid only after initParamsDlg has registered the widget, since the looked-up pointer is
// dereferenced at once.
LutFilesWidget& PostProcessingRollout::lutFiles() {
    return dynamic_cast<LutFilesWidget&>(*widgetOf(SettingId::PARAM_LUT_PATH));
}

void PostProcessingRollout::browseLut(const bool leftClick) {
    if (leftClick) {
        const Io::Path current(settings().readProperty(SettingId::PARAM_LUT_PATH, now(), nullptr, 0, false).asString());
        const Io::Path chosen = Wx::filenameOpenDlg(GetCOREInterface()->GetMAXHWnd(), u"Select file",
                                                    {Io::FileFilter::LUT_FILES}, current);
        // An empty path means that no file was chosen; the stored LUT then stays as it is.
        if (!chosen.isEmpty()) {
            settings().writeProperty(SettingId::PARAM_LUT_PATH, Property(chosen.nativeStr()), now(), 0);
            // The write went past the widget, so it has to reread the settings to show the new
            // file.
            lutFiles().update(settings(), now());
        }
        return;
    }
    // Without a selected LUT there is no file to show in a folder, so no menu opens.
    if (lutFiles().selectedLut().isEmpty()) {
        return;
    }
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, OPEN_LUT_IN_FOLDER, L"Open current LUT in folder");
    POINT cursor{};
    // The cursor position is in screen coordinates, which is what TrackPopupMenu expects.
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the dialog
    // as a message. A dismissed menu returns 0, so the command's id must not be 0.
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, 0, window(), nullptr);
    // The menu is assigned to no window, so it would not be freed along with one.
    DestroyMenu(menu);
    if (chosen == BOOL(OPEN_LUT_IN_FOLDER)) {
        openFileInFolder(
            Io::Path(settings().readProperty(SettingId::PARAM_LUT_PATH, now(), nullptr, 0, false).asString()));
    }
}

// The log-space flag is cleared together with the path, because a flag left on from an earlier LUT
// would otherwise apply to the bundled one too. The widget is updated last, when both values are
// stored.
void PostProcessingRollout::useDefaultLut() {
    settings().writeProperty(SettingId::PARAM_LUT_PATH, Property(findDefaultLut().nativeStr()), now(), 0);
    settings().writeProperty(LUT_LOG_SPACE, Property(false), now(), 0);
    lutFiles().update(settings(), now());
}

} // namespace Tulmar::Vantor
