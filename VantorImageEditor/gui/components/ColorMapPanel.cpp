/*
 * Builds the grid of exposure and tone-mapping controls and keeps their enabled states in step
 * with three boolean settings. The constructor creates the controls, places them in reading order,
 * registers one shared callback for the three ids and then calls refresh() for the starting state.
 * Later changes arrive through that callback, which passes to the main thread and runs refresh()
 * again. The settings object is the only source of the state: refresh() reads it afresh each time
 * and keeps no copy in the panel.
 */
#include "gui/components/ColorMapPanel.h"

#include "gui/components/DescriptorOf.h"
#include "tulmarwx/StaticText.h"

#include <wx/sizer.h>

namespace Tulmar::Vantor::Wx {

namespace {

// One boolean property serves both radio buttons: the photographic button stands for true and the
// simple button for false.
constexpr i32 PHOTOGRAPHIC = 345;
constexpr i32 SWITCH = 331;
constexpr i32 CURVES = 369;

// Appended to the tooltips of controls whose neutral value is 1.0, here highlight compress and
// contrast. The variant below serves those that are neutral at 0.0: saturation and the two filmic
// controls. A control given the wrong note would tell the user to composite with the wrong value.
const char16_t* const NONLINEAR_NOTE_ONE = u"\n\nBeware that values other than default result in NONLINEAR output. So "
                                           u"when composing render elements together, this value must be 1.0 to get "
                                           u"correct results.";
const char16_t* const NONLINEAR_NOTE_ZERO = u"\n\nBeware that values other than default result in NONLINEAR output. "
                                            u"So when composing render elements together, this value must be 0.0 to "
                                            u"get correct results.";

// Gives the spinners of this panel the same width argument and sets their tooltip in one place. An
// id without a descriptor makes descriptorOf() throw, so a mistyped id ends the construction of
// the panel instead of leaving a dead control. The parent window owns the returned spinner, as
// usual for wxWidgets children.
PropertySpinner<f32>* spinner(wxWindow* parent, Settings* settings, i32 id, i32 precision, f32 speed,
                              const String& tooltip) {
    auto* created = new PropertySpinner<f32>(parent, settings, descriptorOf(id), precision, speed, 60);
    created->setTooltip(tooltip);
    return created;
}

} // namespace

// The order of creation here does not decide where a control appears; the addSizer() and
// addControl() calls further down do. It does set the default keyboard tab order, which in
// wxWidgets follows the creation of the children.
ColorMapPanel::ColorMapPanel(wxWindow* parent, Settings* settings)
    : GridSettingsPanel(parent, settings) {
    mPhotographicButton = new PropertyRadioButton(this, settings, PHOTOGRAPHIC, {}, Property(true), true);
    mPhotographicButton->setTooltip(u"When using photographic exposure mode, the image brightness will be computed "
                                    u"from ISO, just like in a real camera.");
    mSimpleButton = new PropertyRadioButton(this, settings, PHOTOGRAPHIC, {}, Property(false), false);
    mSimpleButton->setTooltip(u"When using simple exposure mode, only the EV exposure parameter will be used to "
                              u"determine the image brightness.");
    mExposure = spinner(this, settings, 340, 3, 0.f,
                        u"Used only with the simple exposure mode. Positive values increase exposure, negative values "
                        u"decrease it.");
    mIso = spinner(this, settings, 341, 3, 0.f,
                   u"Used only with the photographic exposure mode. Increasing this value increases exposure and vice "
                   u"versa.\n\nStandard values used in photography are: 50, 100, 200, 400, 800, 1600, 3200.");
    // The first literal is wrapped in String because two plain character pointers cannot be joined
    // with +.
    mHighlightCompress = spinner(this, settings, 332, 3, 0.f,
                                 String(u"Compresses highlights in the image to reduce/remove burned-out areas. "
                                        u"Increasing the value removes burned-out areas, decreasing it amplifies "
                                        u"highlights.") +
                                     NONLINEAR_NOTE_ONE);
    mWhiteBalance = spinner(this, settings, 333, 0, 1.f,
                            u"Sets the white balance point using Kelvin temperature, often used in photography.");
    mGreenMagentaTint = spinner(this, settings, 891, 3, 0.f,
                                u"Complement of temperature in white balance. Setting a negative value will result in "
                                u"magenta-looking picture, while a positive value will lead to greenish picture. The "
                                u"default value 0.0 has no effect.");
    mContrast = spinner(this, settings, 339, 3, 0.f,
                        String(u"Values greater than 1.0 increase the image contrast, values below 1.0 decrease it.") +
                            NONLINEAR_NOTE_ONE);
    mSaturation = spinner(this, settings, 348, 3, 0.f,
                          String(u"Positive values increase image saturation, negative values decrease it.") +
                              NONLINEAR_NOTE_ZERO);
    mFilmicHighlights = spinner(this, settings, 346, 3, 0.f,
                                String(u"Applies filmic tone mapping to bright regions of the image, resulting in "
                                       u"subtle highlight compression without loss of color saturation.") +
                                    NONLINEAR_NOTE_ZERO);
    mFilmicShadows = spinner(this, settings, 347, 3, 0.f,
                             String(u"Applies filmic tone mapping to dark regions of the image, resulting in increased "
                                    u"richness/saturation of shadows.") +
                                 NONLINEAR_NOTE_ZERO);
    mVignetteIntensity = spinner(this, settings, 349, 3, 0.f,
                                 u"Simulates real world camera vignette by darkening the edges of the image. Values "
                                 u"greater than 0.0 increase the area affected by the vignette.");
    mColorTint = new PropertyColorPicker(this, settings, 344, u"Color tint", 75);
    mColorTint->setTooltip(u"Sets the overall color tint of the scene. The entire image is multiplied by this color.");
    mCurvesSwitch = new PropertyCheckBox(this, settings, CURVES, u"Curves:", Property(true), Property(false));
    mCurvesSwitch->setTooltip(u"Enable curve color mapping controls.");
    mCurvesEditorButton = new Tulmar::Wx::AutoSizedButton(this, u"Editor...", 75, 24);
    mCurvesEditorButton->setTooltip(u"Open an editor for manipulating curve color mapping controls.");

    // The exposure rows carry their mode's radio button beside the label.
    const struct {
        const char16_t* label;
        PropertyRadioButton* mode;
        wxWindow* control;
    } modeRows[] = {{u"Exposure (EV):", mSimpleButton, mExposure}, {u"ISO:", mPhotographicButton, mIso}};
    // Each pass adds two items, first the label with its radio button and then the spinner, so
    // that they land next to each other. An extra or missing item here would shift everything
    // added after it.
    for (const auto& row : modeRows) {
        auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
        // Proportion 1 lets the label take the spare width, while the radio button keeps its own
        // size at the end of the row.
        labelRow->Add(new Tulmar::Wx::StaticText(this, wxID_ANY, row.label), 1, wxEXPAND);
        labelRow->Add(row.mode, 0);
        addSizer(labelRow, 1, cellFlags(cellIndex()).Expand());
        addControl(row.control);
    }
    // The pointers are held as wxWindow so that the spinners and the colour picker fit in one
    // table. The order of the entries is the order on screen.
    const std::pair<const char16_t*, wxWindow*> rows[] = {
        {u"Highlight compress:", mHighlightCompress},
        {u"White balance [K]:", mWhiteBalance},
        {u"Green-Magenta tint:", mGreenMagentaTint},
        {u"Contrast:", mContrast},
        {u"Saturation:", mSaturation},
        {u"Filmic highlights:", mFilmicHighlights},
        {u"Filmic shadows:", mFilmicShadows},
        {u"Vignette intensity:", mVignetteIntensity},
        {u"Color tint:", mColorTint},
    };
    for (const auto& [label, control] : rows) {
        addControl(new Tulmar::Wx::StaticText(this, wxID_ANY, label));
        addControl(control);
    }
    // The check box carries its own caption, so it takes the place of a label and the editor
    // button that of the control.
    addControl(mCurvesSwitch);
    addControl(mCurvesEditorButton);

    // The id and the new value are ignored, since refresh() reads all three settings itself.
    // wxWidgets controls may be touched only from the main thread, hence the wrapper.
    const Settings::Callback onChange = passToMainThread([this](i32, const Property&) { refresh(); });
    for (const i32 id : {PHOTOGRAPHIC, SWITCH, CURVES}) {
        addCallback(CallbackLifetime(mSettings->addCallback(id, onChange)));
    }
    // Sets the starting states from the current settings. It has to come last, as refresh() uses
    // controls created throughout the constructor.
    refresh();
}

// Exposure and ISO are left out on purpose of the mode, which applies even while the section is
// switched off. A new tone-mapping control must be listed here, or refresh() will not make it
// follow the switch.
Stack<wxWindow*> ColorMapPanel::toneMappingControls() const {
    return {mHighlightCompress, mWhiteBalance,     mGreenMagentaTint,  mContrast,
            mSaturation,        mFilmicHighlights, mFilmicShadows,     mVignetteIntensity,
            mColorTint,         mCurvesSwitch,     mCurvesEditorButton};
}

// Exactly one of exposure and ISO is enabled at a time, whatever the section switch says.
void ColorMapPanel::refresh() {
    const bool photographic = mSettings->getValue(PHOTOGRAPHIC).asBool();
    mExposure->Enable(!photographic);
    mIso->Enable(photographic);
    const bool on = mSettings->getValue(SWITCH).asBool();
    // This also enables the curves editor button, whose state is narrowed afterwards.
    for (wxWindow* control : toneMappingControls()) {
        control->Enable(on);
    }
    if (!on) {
        return;
    }
    // Must follow the loop, which would otherwise overwrite it. With the section on and curves
    // off, the button is enabled by the loop and disabled again here; with the section off, the
    // early return leaves it disabled.
    mCurvesEditorButton->Enable(mSettings->getValue(CURVES).asBool());
}

} // namespace Tulmar::Vantor::Wx
