#pragma once

#include "gui/components/AutoSizedButton.h"
#include "gui/components/GridSettingsPanel.h"
#include "gui/components/PropertyCheckBox.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"

namespace Tulmar::Vantor::Wx {

/// The bloom and glare settings. Which controls apply depends on the section switch, the legacy effect, the colour
/// intensity and the custom aperture, and the panel keeps the enabled states in step with them.
class BloomGlarePanel : public GridSettingsPanel, public CallbacksOwner {
public:
    BloomGlarePanel(wxWindow* parent, Settings* settings);

    PropertySpinner<f32>* size() const { return mSize; }
    PropertySpinner<f32>* bloomIntensity() const { return mBloomIntensity; }
    PropertySpinner<f32>* glareIntensity() const { return mGlareIntensity; }
    PropertySpinner<f32>* threshold() const { return mThreshold; }
    PropertySpinner<f32>* colorIntensity() const { return mColorIntensity; }
    PropertySpinner<f32>* colorShift() const { return mColorShift; }
    PropertySpinner<i32>* streakCount() const { return mStreakCount; }
    PropertySpinner<f32>* rotation() const { return mRotation; }
    PropertySpinner<f32>* streakBlur() const { return mStreakBlur; }
    PropertyCheckBox* legacySwitch() const { return mLegacySwitch; }
    PropertyCheckBox* customApertureSwitch() const { return mCustomApertureSwitch; }
    /// Opens the aperture editor; its owner installs the action.
    Tulmar::Wx::AutoSizedButton* apertureEditorButton() const { return mApertureEditorButton; }

private:
    void refresh();

    PropertyCheckBox* mLegacySwitch;
    PropertySpinner<f32>* mSize;
    PropertySpinner<f32>* mBloomIntensity;
    PropertySpinner<f32>* mGlareIntensity;
    PropertySpinner<f32>* mThreshold;
    PropertySpinner<f32>* mColorIntensity;
    PropertySpinner<f32>* mColorShift;
    PropertySpinner<i32>* mStreakCount;
    PropertySpinner<f32>* mRotation;
    PropertySpinner<f32>* mStreakBlur;
    PropertyCheckBox* mCustomApertureSwitch;
    Tulmar::Wx::AutoSizedButton* mApertureEditorButton;
};

} // namespace Tulmar::Vantor::Wx
