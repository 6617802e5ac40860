/*
 * Declares a grid panel of three float spinners that are enabled and disabled together; the
 * accessors hand out the spinners themselves.
 */
#pragma once

#include "gui/components/GridSettingsPanel.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"

namespace Tulmar::Vantor::Wx {

/// The sharpening and blurring amounts; enabled while sharpening/blurring is applied.
class SharpenBlurPanel : public GridSettingsPanel, public CallbacksOwner {
public:
    SharpenBlurPanel(wxWindow* parent, Settings* settings);

    PropertySpinner<f32>* sharpenAmount() const { return mSharpenAmount; }
    PropertySpinner<f32>* sharpenRadius() const { return mSharpenRadius; }
    PropertySpinner<f32>* blurRadius() const { return mBlurRadius; }

private:
    void refresh();

    // The three spinners are child windows of the panel, so wx deletes them with it.
    PropertySpinner<f32>* mSharpenAmount;
    PropertySpinner<f32>* mSharpenRadius;
    PropertySpinner<f32>* mBlurRadius;
};

} // namespace Tulmar::Vantor::Wx
