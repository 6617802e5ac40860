/*
 * Builds the bloom and glare settings as label and control pairs, then keeps their enabled state
 * in line with the settings. The controls are bound to setting ids; the panel itself reads four of
 * those settings back to decide what can be edited. A change to one of the four calls refresh,
 * which works out the whole state afresh instead of adjusting the previous one.
 */
#include "gui/components/BloomGlarePanel.h"

#include "gui/components/DescriptorOf.h"
#include "tulmarwx/StaticText.h"
#include "vantor/props/PropertyDescriptor.h"

#include <cmath>

namespace Tulmar::Vantor::Wx {

namespace {

// This setting has no control in the panel; refresh only reads it, to enable or disable everything
// here.
constexpr i32 SWITCH = 368;
constexpr i32 LEGACY = 400;
constexpr i32 COLOR_INTENSITY = 358;
constexpr i32 CUSTOM_APERTURE = 401;
constexpr i32 STREAK_COUNT = 355;
/// The advanced effect draws at least two streaks.
constexpr i32 ADVANCED_MIN_STREAKS = 2;

// The parent window owns the returned spinner and destroys it with its other children, so the
// panel's plain pointers need no delete. The same holds for boolSwitch.
PropertySpinner<f32>* floatSpinner(wxWindow* parent, Settings* settings, i32 id, f32 speed, const String& tooltip) {
    auto* spinner = new PropertySpinner<f32>(parent, settings, descriptorOf(id), 3, speed, 60);
    spinner->setTooltip(tooltip);
    return spinner;
}

PropertyCheckBox* boolSwitch(wxWindow* parent, Settings* settings, i32 id, const String& label, const String& tooltip) {
    auto* box = new PropertyCheckBox(parent, settings, id, label, Property(true), Property(false));
    box->setTooltip(tooltip);
    return box;
}

} // namespace

BloomGlarePanel::BloomGlarePanel(wxWindow* parent, Settings* settings)
    : GridSettingsPanel(parent, settings) {
    // The label is empty because this switch gets its text from the rows table below, unlike the
    // custom aperture switch, which carries its own.
    mLegacySwitch = boolSwitch(this, settings, LEGACY, {},
                               u"When checked, legacy version of bloom and glare will be used instead of more advanced "
                               u"effect.");
    mSize = floatSpinner(this, settings, 387, 0.f, u"Size of bloom and glare effect in percentage of render size.");
    mBloomIntensity = floatSpinner(this, settings, 353, 0.f,
                                   u"Linear scaling of the bloom effect (large, soft glow around bright areas). Values "
                                   u"greater than 0.0 enable the effect.");
    mGlareIntensity = floatSpinner(this, settings, 354, 0.f,
                                   u"Linear scaling of the glare effect (more focused glow with streaks). Values "
                                   u"greater than 0.0 enable the effect.");
    mThreshold = floatSpinner(this, settings, 360, 0.f,
                              u"Only pixels brighter than this threshold are affected by bloom and glare. Increase "
                              u"this value to make the effect more localized around only the brightest light sources.");
    mColorIntensity = floatSpinner(this, settings, COLOR_INTENSITY, 0.f,
                                   u"Adds color variation to the glare effect for additional artistic control.");
    mColorShift =
        floatSpinner(this, settings, 359, 0.f, u"Alternates the colors created by the Color intensity option.");
    // Built directly because the setting is an integer and floatSpinner makes only f32 spinners.
    mStreakCount = new PropertySpinner<i32>(this, settings, descriptorOf(STREAK_COUNT), 0, 0.2f, 60);
    mStreakCount->setTooltip(u"Sets the number of streaks in the glare effect.");
    mRotation = floatSpinner(this, settings, 356, 0.2f, u"Alters the rotation of the glare effect.");
    mStreakBlur = floatSpinner(this, settings, 357, 0.f,
                               u"Controls blurring of all streaks in the glare effect. A value equal to 0.0 results in "
                               u"very sharp streaks, while a value equal to 1.0 leads to over-blurred streaks.");
    mCustomApertureSwitch = boolSwitch(this, settings, CUSTOM_APERTURE, u"Custom Aperture:",
                                       u"Use custom aperture shape for more advanced control of the glare effect.");
    mApertureEditorButton = new Tulmar::Wx::AutoSizedButton(this, u"Editor...", 75, 24);
    mApertureEditorButton->setTooltip(u"Open an editor for manipulating aperture.");

    // The order here is the order in which the controls are added, independent of the order of
    // creation above.
    const std::pair<const char16_t*, wxWindow*> rows[] = {
        {u"Use legacy (v5) effect:", mLegacySwitch},
        {u"Size:", mSize},
        {u"Bloom intensity:", mBloomIntensity},
        {u"Glare intensity:", mGlareIntensity},
        {u"Threshold:", mThreshold},
        {u"Color intensity:", mColorIntensity},
        {u"Color shift:", mColorShift},
        {u"Streak count:", mStreakCount},
        {u"Rotation [\u00b0]:", mRotation},
        {u"Streak blur:", mStreakBlur},
    };
    for (const auto& [label, control] : rows) {
        addControl(new Tulmar::Wx::StaticText(this, wxID_ANY, label));
        addControl(control);
    }
    // The last pair has no separate text: the switch with its own label stands where the other
    // rows have theirs, and the button takes the control's place.
    addControl(mCustomApertureSwitch);
    addControl(mApertureEditorButton);

    // refresh touches windows, which wx allows only on the main thread, so the callback goes
    // through passToMainThread.
    const Settings::Callback onChange = passToMainThread([this](i32, const Property&) { refresh(); });
    // These are exactly the settings refresh reads. If it comes to depend on another one, that id
    // belongs here too, or the controls will go stale when it changes.
    for (const i32 id : {SWITCH, LEGACY, COLOR_INTENSITY, CUSTOM_APERTURE}) {
        addCallback(CallbackLifetime(mSettings->addCallback(id, onChange)));
    }
    // The callbacks report later changes, so the starting state is set here. It must come last,
    // because refresh uses the controls without checking that they exist.
    refresh();
}

// Works in two steps: every control first follows the main switch, then the exceptions are taken
// away. With the effect on, legacy off, a custom aperture and colour intensity 0, colour shift and
// streak count are disabled while size and the aperture button stay enabled. Turning legacy on
// reverses streak count, size and the button.
void BloomGlarePanel::refresh() {
    const bool on = mSettings->getValue(SWITCH).asBool();
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             mLegacySwitch, mSize, mBloomIntensity, mGlareIntensity, mStreakCount, mRotation, mStreakBlur,
             mColorIntensity, mColorShift, mThreshold, mCustomApertureSwitch, mApertureEditorButton}) {
        control->Enable(on);
    }
    // Returning here also leaves the streak range as it was. That does no harm, since switching
    // the effect on calls refresh again and sets it.
    if (!on) {
        return;
    }
    const bool legacy = mSettings->getValue(LEGACY).asBool();
    const f32 intensity = mSettings->getValue(COLOR_INTENSITY).asFloat();
    const bool custom = mSettings->getValue(CUSTOM_APERTURE).asBool();
    mSize->Enable(!legacy);
    // The sign does not matter: -0.5 enables the colour shift as 0.5 does, while a tiny remainder
    // such as 0.00005 counts as zero.
    mColorShift->Enable(std::abs(intensity) > 0.0001f);
    mStreakCount->Enable(legacy || !custom);
    mCustomApertureSwitch->Enable(!legacy);
    // The custom aperture setting can stay true while legacy is on, so both are tested.
    mApertureEditorButton->Enable(!legacy && custom);

    const PropertyDescriptor& streaks = descriptorOf(STREAK_COUNT);
    // Only the minimum depends on the effect; the maximum and default come from the descriptor
    // either way. The range is set again on each pass because the legacy switch can change while
    // the panel is open.
    const i32 minimum = legacy ? streaks.minimum.asInt() : ADVANCED_MIN_STREAKS;
    mStreakCount->configure(f32(minimum), f32(streaks.maximum.asInt()), f32(streaks.defaultValue.asInt()), 0, 0.f,
                            false);
}

} // namespace Tulmar::Vantor::Wx
