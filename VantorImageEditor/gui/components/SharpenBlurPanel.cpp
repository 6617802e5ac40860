/*
 * Builds three labelled float spinners for the properties 379, 380 and 382 and enables or disables
 * them together by the bool property 383. Each spinner is bound to its own property, so what is
 * left to the panel is the layout and `refresh`, which runs once at construction and again when
 * 383 is reported.
 */
#include "gui/components/SharpenBlurPanel.h"

#include "gui/components/DescriptorOf.h"
#include "tulmarwx/StaticText.h"

namespace Tulmar::Vantor::Wx {

SharpenBlurPanel::SharpenBlurPanel(wxWindow* parent, Settings* settings)
    : GridSettingsPanel(parent, settings)
    , mSharpenAmount(new PropertySpinner<f32>(this, settings, descriptorOf(379), 3, 0.f, 60))
    , mSharpenRadius(new PropertySpinner<f32>(this, settings, descriptorOf(380), 3, 0.f, 60))
    , mBlurRadius(new PropertySpinner<f32>(this, settings, descriptorOf(382), 3, 0.f, 60)) {
    mSharpenAmount->setTooltip(u"Applies sharpening to the image. Increasing this amount leads to a sharper image, "
                               u"while setting the amount to zero switches off this filter.");
    mSharpenRadius->setTooltip(u"Sets the pixel radius used during sharpening. Higher values lead to more extensive "
                               u"sharpening.");
    mBlurRadius->setTooltip(u"Sets the pixel radius used during blurring. Higher values lead to a greater blurring "
                            u"effect.");
    const std::pair<const char16_t*, wxWindow*> rows[] = {
        {u"Sharpen amount:", mSharpenAmount}, {u"Sharpen radius:", mSharpenRadius}, {u"Blur radius:", mBlurRadius}};
    for (const auto& [label, control] : rows) {
        addControl(new Tulmar::Wx::StaticText(this, wxID_ANY, label));
        addControl(control);
    }
    // The handler captures `this` and touches wx controls, which belong to the main thread; its
    // registration is therefore wrapped for that thread and tied to the panel through
    // `addCallback`.
    addCallback(
        CallbackLifetime(mSettings->addCallback(383, passToMainThread([this](i32, const Property&) { refresh(); }))));
    // The callback covers later changes only, so the state at opening is set here.
    refresh();
}

void SharpenBlurPanel::refresh() {
    const bool on = mSettings->getValue(383).asBool();
    for (wxWindow* control : {static_cast<wxWindow*>(mSharpenAmount), static_cast<wxWindow*>(mSharpenRadius),
                              static_cast<wxWindow*>(mBlurRadius)}) {
        control->Enable(on);
    }
}

} // namespace Tulmar::Vantor::Wx
