/*
 * Shows either the denoising controls or a warning, as two sibling panels in one vertical sizer of
 * which one is visible at a time. setDenoisingAvailable() chooses between them, while the blending
 * setting decides separately whether the three controls are enabled. Both the settings callback
 * and Enable() end in enableControls(), and clicks go to the actions that the owner passes in.
 */
#include "gui/components/DenoisePanel.h"

#include "gui/components/DescriptorOf.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/StaticText.h"

#include <wx/sizer.h>

namespace Tulmar::Vantor::Wx {

namespace {

constexpr i32 BLEND_DENOISED = 989;
constexpr i32 DENOISE_AMOUNT = 993;

} // namespace

// The members are initialised in the order of their declaration in the class, and the grid panel
// is the parent of the buttons and the spinner, so it must stay declared before them.
DenoisePanel::DenoisePanel(wxWindow* parent, Settings* settings)
    : SettingsPanel(parent, settings)
    , mGridPanel(new GridSettingsPanel(this, settings))
    , mWarningPanel(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER))
    , mDenoiseButton(new Tulmar::Wx::AutoSizedButton(mGridPanel, u"Denoise", 0, 24))
    , mCustomDenoiseButton(new Tulmar::Wx::AutoSizedButton(mGridPanel, u"Custom denoise...", 0, 24))
    , mAmountSpinner(new PropertySpinner<f32>(mGridPanel, settings, descriptorOf(DENOISE_AMOUNT), 3, 0.f, 60)) {
    mDenoiseButton->setTooltip(u"Immediately denoise all denoisable elements using the most advanced denoising mode "
                               u"that is available for the image.");
    mCustomDenoiseButton->setTooltip(u"Open a dialog allowing to select which denoisable elements shall be denoised "
                                     u"and set denoising parameters.");
    mAmountSpinner->setTooltip(u"Mixing coefficient between the original (noisy) and processed (non-noisy) image. It "
                               u"allows fine-tuning the effect strength to find the sweetspot between preserving the "
                               u"finest details and removing excessive noise.");

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(mDenoiseButton, 1, wxEXPAND);
    // The proportions 1 and 2 divide the row so that the button with the longer caption gets about
    // twice the width.
    buttonRow->Add(mCustomDenoiseButton, 2, wxEXPAND | wxLEFT, wxSizerFlags::GetDefaultBorder());
    mGridPanel->addSizer(buttonRow, 2, GridSettingsPanel::cellFlags(mGridPanel->cellIndex()).Expand());
    mGridPanel->addControl(new Tulmar::Wx::StaticText(mGridPanel, wxID_ANY, u"Denoise amount:"));
    mGridPanel->addControl(mAmountSpinner);
    mainSizer->Add(mGridPanel, 0, wxEXPAND);

    auto* warningSizer = new wxBoxSizer(wxVERTICAL);
    auto* warning = new Tulmar::Wx::StaticText(
        mWarningPanel, wxID_ANY,
        u"Denoising is not possible because auxiliary denoising data are missing. Turn on gathering these data while "
        u"rendering the image in Vantor Renderer (Render Setup / Scene / Denoising).");
    // Only the width is capped, at the same DPI-scaled 180 at which the text is wrapped next; the
    // maximum height is kept as it was.
    warning->SetMaxSize({Tulmar::Wx::scaleByDpi(180), warning->GetMaxSize().y});
    warning->Wrap(Tulmar::Wx::scaleByDpi(180));
    warningSizer->Add(warning, wxSizerFlags().Border(wxALL).CenterHorizontal());
    mWarningPanel->SetSizer(warningSizer);
    mainSizer->Add(mWarningPanel, 0, wxEXPAND);
    SetSizer(mainSizer);

    addCallback(CallbackLifetime(mSettings->addCallback(
        BLEND_DENOISED, passToMainThread([this](i32, const Property& value) { enableControls(value.asBool()); }))));
    // The panel starts with the warning and keeps it until setDenoisingAvailable(true) is called.
    // Visibility is set before Layout() because a sizer gives no room to hidden windows.
    mGridPanel->Hide();
    mWarningPanel->Show();
    Layout();
}

// The settings callback captures this and uses the controls, so it is let go here, before the
// members and base classes are destroyed.
DenoisePanel::~DenoisePanel() {
    releaseAll();
}

void DenoisePanel::setOnDenoise(Function<void()> onDenoise) {
    mDenoiseButton->setOnClick(std::move(onDenoise));
}

void DenoisePanel::setOnCustomDenoise(Function<void(const wxPoint&)> onCustomDenoise) {
    // The position is read at the moment of the click, so it is right even after the window has
    // moved. An empty function is accepted and makes the click do nothing.
    mCustomDenoiseButton->setOnClick([this, onCustomDenoise = std::move(onCustomDenoise)] {
        if (onCustomDenoise) {
            onCustomDenoise(mCustomDenoiseButton->GetScreenPosition());
        }
    });
}

void DenoisePanel::setDenoisingAvailable(const bool available) {
    mGridPanel->Show(available);
    mWarningPanel->Show(!available);
    Layout();
}

// Replaces the usual behaviour: the panel window itself is not disabled, only the three controls
// are. Enable(true) while blending is off therefore disables them. The result tells whether any of
// them changed state.
bool DenoisePanel::Enable(const bool enable) {
    return enableControls(enable && mSettings->getValue(BLEND_DENOISED).asBool());
}

bool DenoisePanel::enableControls(const bool enable) {
    bool changed = false;
    for (wxWindow* control : std::initializer_list<wxWindow*>{mDenoiseButton, mCustomDenoiseButton, mAmountSpinner}) {
        // Enable() stands on the left of the || so that it runs for each control; the other way
        // round, the first change would stop the remaining calls.
        changed = control->Enable(enable) || changed;
    }
    return changed;
}

} // namespace Tulmar::Vantor::Wx
