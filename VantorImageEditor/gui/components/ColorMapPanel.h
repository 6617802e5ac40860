#pragma once

#include "gui/components/AutoSizedButton.h"
#include "gui/components/GridSettingsPanel.h"
#include "gui/components/PropertyCheckBox.h"
#include "gui/components/PropertyColorPicker.h"
#include "gui/components/PropertyRadioButton.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"

namespace Tulmar::Vantor::Wx {

/// Exposure and tone mapping. The exposure mode (simple EV or photographic ISO) always applies; everything else
/// follows the section switch.
class ColorMapPanel : public GridSettingsPanel, public CallbacksOwner {
public:
    ColorMapPanel(wxWindow* parent, Settings* settings);

    PropertyRadioButton* photographicButton() const { return mPhotographicButton; }
    PropertyRadioButton* simpleButton() const { return mSimpleButton; }
    PropertyCheckBox* curvesSwitch() const { return mCurvesSwitch; }
    PropertySpinner<f32>* exposure() const { return mExposure; }
    PropertySpinner<f32>* iso() const { return mIso; }
    /// The tone-mapping controls that the section switch enables, in the order of the panel.
    Stack<wxWindow*> toneMappingControls() const;
    /// Opens the curves editor; its owner installs the action.
    Tulmar::Wx::AutoSizedButton* curvesEditorButton() const { return mCurvesEditorButton; }

private:
    void refresh();

    PropertyRadioButton* mPhotographicButton;
    PropertyRadioButton* mSimpleButton;
    PropertyCheckBox* mCurvesSwitch;
    PropertySpinner<f32>* mExposure;
    PropertySpinner<f32>* mIso;
    PropertySpinner<f32>* mHighlightCompress;
    PropertySpinner<f32>* mWhiteBalance;
    PropertySpinner<f32>* mGreenMagentaTint;
    PropertySpinner<f32>* mContrast;
    PropertySpinner<f32>* mSaturation;
    PropertySpinner<f32>* mFilmicHighlights;
    PropertySpinner<f32>* mFilmicShadows;
    PropertySpinner<f32>* mVignetteIntensity;
    PropertyColorPicker* mColorTint;
    Tulmar::Wx::AutoSizedButton* mCurvesEditorButton;
};

} // namespace Tulmar::Vantor::Wx
