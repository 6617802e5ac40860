#pragma once

#include "gui/components/AutoSizedButton.h"
#include "gui/components/GridSettingsPanel.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"

namespace Tulmar::Vantor::Wx {

/// Denoising: an immediate denoise, a custom denoise and the blend amount, gated by the blending switch. Without
/// auxiliary denoising data in the image it shows a warning instead. The owner installs the two actions.
class DenoisePanel : public SettingsPanel, public CallbacksOwner {
public:
    DenoisePanel(wxWindow* parent, Settings* settings);
    ~DenoisePanel() override;

    void setOnDenoise(Function<void()> onDenoise);
    /// Told the custom-denoise button's screen position, where the dialog opens.
    void setOnCustomDenoise(Function<void(const wxPoint&)> onCustomDenoise);
    /// Shows the controls when the image can be denoised, the warning otherwise.
    void setDenoisingAvailable(bool available);
    /// The controls are enabled only while blending is on as well.
    bool Enable(bool enable = true) override;

    GridSettingsPanel* gridPanel() const { return mGridPanel; }
    wxPanel* warningPanel() const { return mWarningPanel; }
    Tulmar::Wx::AutoSizedButton* denoiseButton() const { return mDenoiseButton; }
    Tulmar::Wx::AutoSizedButton* customDenoiseButton() const { return mCustomDenoiseButton; }
    PropertySpinner<f32>* amountSpinner() const { return mAmountSpinner; }

private:
    bool enableControls(bool enable);

    GridSettingsPanel* mGridPanel;
    wxPanel* mWarningPanel;
    Tulmar::Wx::AutoSizedButton* mDenoiseButton;
    Tulmar::Wx::AutoSizedButton* mCustomDenoiseButton;
    PropertySpinner<f32>* mAmountSpinner;
};

} // namespace Tulmar::Vantor::Wx
