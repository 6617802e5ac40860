/*
 * Binds the bloom and glare properties to their dialog controls and decides which of them can be
 * edited. The controls are made once from the ids and the table below. The enable pass then reads
 * the current property values, greys out what has no effect and adjusts the allowed range of the
 * streak count to the chosen version of the effect.
 */
#include "VantorMax/settings/dialogRollouts/BloomGlareRollout.h"

#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 ENABLED = 368;
constexpr i32 LEGACY = 400;
constexpr i32 SIZE = 387;
constexpr i32 BLOOM_INTENSITY = 353;
constexpr i32 GLARE_INTENSITY = 354;
constexpr i32 THRESHOLD = 360;
constexpr i32 COLOR_INTENSITY = 358;
constexpr i32 COLOR_SHIFT = 359;
constexpr i32 STREAK_COUNT = 355;
constexpr i32 ROTATION = 356;
constexpr i32 STREAK_BLUR = 357;
/// The advanced effect needs at least two streaks; the legacy one takes what the render core allows.
constexpr f32 ADVANCED_STREAK_MINIMUM = 2.f;

// Spinners that need no extra arguments. Each row holds the property, its two control ids and the
// tooltip.
constexpr SpinnerRow SPINNERS[] = {
    {SIZE, 13809, 13810, u"Size of bloom and glare effect in percentage of render size."},
    {BLOOM_INTENSITY, 2444, 2447,
     u"Linear scaling of the bloom effect (large, soft glow around bright areas); values greater than 0.0 enable the "
     u"effect."},
    {GLARE_INTENSITY, 2455, 2457,
     u"Linear scaling of the glare effect (more focused glow with streaks); values greater than 0.0 enable the "
     u"effect."},
    {THRESHOLD, 2449, 2450,
     u"Only pixels brighter than this threshold are affected by bloom and glare. Increase this value to make the "
     u"effect more localized around the brightest light sources only."},
    {COLOR_INTENSITY, 2459, 2461, u"Adds color variation to the glare effect for additional artistic control."},
    {COLOR_SHIFT, 2463, 2464, u"Alternates the colors created by the Color intensity option."},
    {STREAK_COUNT, 2445, 2448, u"Sets the number of streaks in the glare effect."},
};

// Descriptor limits carry the type of their property, while the spinner takes floats. An integer
// limit of 8 becomes 8.0.
f32 asLimit(const Property& limit) {
    return limit.getType() == PropertyType::INT ? f32(limit.asInt()) : limit.asFloat();
}

} // namespace

void BloomGlareRollout::initParamsDlg() {
    addCheckBox(ENABLED, 2428,
                u"Enable the bloom and glare post-process effect.\n\nNote: All bloom and glare controls can be "
                u"interactively changed during/after rendering.");
    addCheckBox(LEGACY, 13811,
                u"When checked, legacy version of bloom and glare will be used instead of more advanced effect.");
    addSpinners(SPINNERS);
    // Added outside the table because it passes further arguments after the tooltip.
    addSpinner(ROTATION, 2456, 2458, u"Alters the rotation of the glare effect.", 1.0, false, 1.f);
    addSpinner(STREAK_BLUR, 2460, 2462,
               u"Controls blurring of all streaks in the glare effect. A value equal to 0.0 results in very sharp "
               u"streaks, while a value equal to 1.0 leads to over-blurred streaks.");
}

void BloomGlareRollout::updateEnabledStates() {
    const bool on = readBool(ENABLED);
    const bool legacy = readBool(LEGACY);
    enable(LEGACY, on);
    // Size belongs to the advanced effect only: it is greyed out as soon as the legacy box is
    // ticked, while the properties in the loop below follow the main switch alone.
    enable(SIZE, on && !legacy);
    for (const i32 property : {BLOOM_INTENSITY, GLARE_INTENSITY, THRESHOLD, COLOR_INTENSITY, STREAK_COUNT, ROTATION,
                               STREAK_BLUR}) {
        enable(property, on);
    }
    // Shifting colors needs some color variation to work on, so an intensity of 0 disables it and
    // 0.1 enables it.
    enable(COLOR_SHIFT, on && readFloat(COLOR_INTENSITY) > 0.f);
    if (const PropertyDescriptor* const streaks = PropertyDescriptor::get(STREAK_COUNT)) {
        // The streak count must stay a spinner row in SPINNERS, since its widget is used as a
        // Spinner here.
        auto* const spinner = dynamic_cast<Spinner*>(widgetOf(STREAK_COUNT));
        // The maximum is the same for both versions. Only the minimum changes, to 2 for the
        // advanced effect and to the descriptor's own value for the legacy one.
        spinner->setLimits(legacy ? asLimit(streaks->minimum) : ADVANCED_STREAK_MINIMUM, asLimit(streaks->maximum));
    }
}

} // namespace Tulmar::Vantor
