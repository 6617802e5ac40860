/*
 * Binds the controls of the frame buffer dialog template to renderer settings and keeps the filter
 * width usable only for filters that depend on it. The base class builds the widgets once through
 * initParamsDlg and then calls updateEnabledStates, which finds them again by the ids they were
 * registered under. The two buttons bind no setting; they act through callbacks on the rollout's
 * window and settings.
 */
#include "VantorMax/settings/dialogRollouts/FramebufferRollout.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/dialogRollouts/RolloutActions.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 RENDER_STAMP_ENABLED = 180;
constexpr i32 RENDER_STAMP = 149;
constexpr i32 FILTER_WIDTH = 142;
constexpr i32 HIGHLIGHT_CLAMPING = 818;

// Each number is the setting value that belongs to its text, not a position: "High Quality" comes
// first with 7 and "None" last with 0. updateEnabledStates compares against 0 and 7, so those two
// must change in both places.
const Stack<IRollout::ComboItem>& filterTypes() {
    static const Stack<IRollout::ComboItem> items{
        {7, u"High Quality"}, {1, u"Box"},  {2, u"Tent"},            {4, u"Symmetric Tent"},
        {3, u"Parabolic"},    {5, u"Hann"}, {6, u"Blackman-Harris"}, {0, u"None"},
    };
    return items;
}

} // namespace

void FramebufferRollout::initParamsDlg() {
    addCheckBox(RENDER_STAMP_ENABLED, 2172,
                u"When enabled, text with render information will be added to the bottom right corner of the "
                u"rendered output.\n\nClick the '?' button next to the text input to see the list of all available "
                u"%-variables you can use.");
    addTextedit(RENDER_STAMP, 2171, {});
    // A button has no property, so IRollout::add files it under the first free negative key: -1
    // for this one, -2 for the help button below.
    addButton(2234, [this](IRollout&, bool) { resetRenderStamp(window(), settings()); }, false,
              u"Resets the content of the render stamp text field to its defaults.");
    addButton(2233, [this](IRollout&, bool) { showRenderStampHelp(window()); }, false, {});
    addCheckBox(SettingId::VFB_CLEAR_BETWEEN_RENDERS, 2348,
                u"When enabled, the frame buffer will be reset to black before each rendering. When disabled, the "
                u"last render will stay on and be gradually replaced by the new one.");
    // Edit box 2100 and spinner 2101 belong to one widget, filed under FILTER_WIDTH;
    // updateEnabledStates uses that id to switch it.
    addSpinner(FILTER_WIDTH, 2100, 2101,
               u"Filter radius in pixels.\n\nA larger value will slightly blur the image to improve anti-aliasing and "
               u"remove Moir\u00e9. The default value of 2.0 works fine in most cases.");
    addComboBox(
        SettingId::IMAGE_FILTER_TYPE, 2099, filterTypes(),
        u"Image pre-filters suppresses Moir\u00e9 patterns and other artifacts by slightly blurring the image. Most "
        u"filters produce visually almost equal results.\n\n- 'High quality' produces better anti-aliasing and DoF "
        u"than other filters. Does not work with AI denoising.\n- 'Box' has the most significant blurring of all the "
        u"filters.\n- 'Tent' offers a good tradeoff between blurring and sharpness, and is used as the default "
        u"value.\n- 'Symmetric tent' is a variant of the tent filter with bigger diagonal blurring.\n- 'Parabolic' "
        u"has the second most significant blurring of the filters.\n- 'Hann' has low diagonal blurring and a smaller "
        u"tail than the other filters.\n- 'Blackman-Harris' is the sharpest, resulting in the least blurring of all "
        u"the filters (except for 'None').\n- 'None' disables the filtering entirely, resulting in a perfectly sharp "
        u"image.");
    addSpinner(HIGHLIGHT_CLAMPING, 2499, 2500,
               u"Clamps all samples to this maximum value before they are written into the frame buffer. This can "
               u"help reduce noise and improve anti-aliasing around bright light edges at the cost of bias. Setting "
               u"the value too low will result in visibly clamped highlights.\n\nSet to 0 to disable for unbiased, "
               u"highest-quality output.");
}

// Needs the widgets of initParamsDlg. With "Tent", value 2, the width stays enabled; with 7 or 0
// it is disabled.
void FramebufferRollout::updateEnabledStates() {
    const i32 type = readInt(SettingId::IMAGE_FILTER_TYPE);
    // "None" filters nothing and "High Quality" has a fixed footprint.
    enable(FILTER_WIDTH, type != 0 && type != 7);
}

} // namespace Tulmar::Vantor
