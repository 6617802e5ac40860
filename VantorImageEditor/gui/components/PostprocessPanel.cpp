/*
 * Builds a row of buttons above five collapsible sections, whose content panels and header
 * switches all work on one settings store. A switch here only writes its property; no code in this
 * class passes its state on to the panel below it. Enabling has two routes: Enable handles the
 * panel as a whole, while the denoise switch is left to setDenoiseAvailable.
 */
#include "gui/components/PostprocessPanel.h"

#include "gui/components/BloomGlarePanel.h"
#include "gui/components/ColorMapPanel.h"
#include "gui/components/DenoisePanel.h"
#include "gui/components/EditorSkin.h"
#include "gui/components/LutPanel.h"
#include "gui/components/SharpenBlurPanel.h"

#include <wx/sizer.h>

namespace Tulmar::Vantor::Wx {

namespace {

// Named because two places must agree on it: the denoise section's header switch and
// setDenoiseAvailable, which clears it.
constexpr i32 BLEND_DENOISED = 989;

} // namespace

PostprocessPanel::PostprocessPanel(wxWindow* parent, Settings* settings)
    : ScrolledSettingsPanel(parent, settings)
    , mSaveButton(new Tulmar::Wx::AutoSizedButton(this, u"Save...", 0, 24))
    , mLoadButton(new Tulmar::Wx::AutoSizedButton(this, u"Load...", 0, 24))
    , mResetButton(new Tulmar::Wx::AutoSizedButton(this, u"Reset", 0, 24)) {
    mSaveButton->setTooltip(u"Save all the post-processing settings into a configuration file.");
    mLoadButton->setTooltip(u"Load all the post-processing settings from a configuration file.");
    mResetButton->setTooltip(u"Reset all the post-processing settings to image defaults.");

    // Each content panel is made before its section, which takes it as an argument. addSection
    // also fills the switch member, so the switch tooltips can only be set after these calls.
    mColorMapPanel = new ColorMapPanel(this, settings);
    mToneMappingSection = addSection(u"TONE MAPPING", 331, mColorMapPanel, mToneMappingSwitch);
    mLutPanel = new LutPanel(this, settings);
    mLutSection = addSection(u"LUT", 364, mLutPanel, mLutSwitch);
    mBloomGlarePanel = new BloomGlarePanel(this, settings);
    mBloomGlareSection = addSection(u"BLOOM AND GLARE", 368, mBloomGlarePanel, mBloomGlareSwitch);
    mSharpenBlurPanel = new SharpenBlurPanel(this, settings);
    mSharpenBlurSection = addSection(u"SHARPENING/BLURRING", 383, mSharpenBlurPanel, mSharpenBlurSwitch);
    mDenoisePanel = new DenoisePanel(this, settings);
    mDenoiseSection = addSection(u"DENOISING", BLEND_DENOISED, mDenoisePanel, mDenoiseSwitch);

    // Needs the denoise panel and switch, so it follows the last section. It also stores false, so
    // blending starts switched off whatever the settings held before.
    setDenoiseAvailable(false);
    mToneMappingSection->setCollapsed(false);

    mToneMappingSwitch->setTooltip(u"Enable applying all the tone mapping (except for the exposure settings, which are "
                                   u"always applied).");
    mLutSwitch->setTooltip(u"Enable the Look-up Table (LUT) color transform. This allows quickly changing the overall "
                           u"look of the image by applying one of many ready-made LUT files provided by Vantor "
                           u"Renderer.");
    mBloomGlareSwitch->setTooltip(u"Enable adding the bloom and glare effect to the image.");
    mSharpenBlurSwitch->setTooltip(u"Enable sharpening and/or blurring of the image.");
    mDenoiseSwitch->setTooltip(u"Enable blending of denoised image.");

    const i32 border = wxSizerFlags::GetDefaultBorder();
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(mSaveButton, 1, wxEXPAND);
    buttonRow->Add(mLoadButton, 1, wxEXPAND | wxLEFT, border);
    buttonRow->Add(mResetButton, 1, wxEXPAND | wxLEFT, border);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(buttonRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2 * border);
    for (wxWindow* section : std::initializer_list<wxWindow*>{mToneMappingSection, mLutSection, mBloomGlareSection,
                                                              mSharpenBlurSection, mDenoiseSection}) {
        column->Add(section, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 2 * border);
    }
    // The window takes ownership of the column, and the column of the button row, so neither sizer
    // is deleted by hand.
    SetSizer(column);
}

Tulmar::Wx::CollapsiblePanel* PostprocessPanel::addSection(const String& title, const i32 switchId, wxWindow* content,
                                                           PropertyCheckBox*& headerSwitch) {
    // The box gets no label of its own, as the section header already shows the title. The
    // reference parameter puts the new box into the caller's member.
    headerSwitch = new PropertyCheckBox(this, mSettings, switchId, {}, Property(true), Property(false));
    return new Tulmar::Wx::CollapsiblePanel(this, editorSkin(), title, content, headerSwitch, 0, wxSize(-1, 16));
}

void PostprocessPanel::setDenoiseAvailable(const bool available) {
    mDenoisePanel->setDenoisingAvailable(available);
    mDenoiseSwitch->Enable(available);
    if (!available) {
        // Works in one direction only: when denoised data becomes available again, the switch can
        // be used but blending stays off until something turns it on.
        mSettings->setValue(BLEND_DENOISED, Property(false));
    }
}

bool PostprocessPanel::Enable(const bool enable) {
    bool changed = false;
    for (wxWindow* window : std::initializer_list<wxWindow*>{
             mSaveButton, mLoadButton, mResetButton, mColorMapPanel, mLutPanel, mBloomGlarePanel, mSharpenBlurPanel,
             mDenoisePanel, mToneMappingSwitch, mLutSwitch, mBloomGlareSwitch, mSharpenBlurSwitch}) {
        // Enable stands left of the || so that it runs for every window; the other way round, a
        // change of the save button would skip the remaining eleven. The base Enable is not
        // called, so the panel window itself keeps its state.
        changed = window->Enable(enable) || changed;
    }
    return changed;
}

} // namespace Tulmar::Vantor::Wx
