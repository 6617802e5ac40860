/*
 * Fills the two rollouts of the Performance tab by binding property numbers to dialog items, and
 * enables only the controls whose setting currently matters. In both classes initParamsDlg adds
 * the controls and updateEnabledStates finds them again by property number, so a control has to
 * exist before its state is set. The rollouts meet only in the settings: both depend on shading
 * and on the render engine, which are read here but have no control in either.
 */
#include "VantorMax/settings/dialogRollouts/PerformanceRollouts.h"

#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/TabManager.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

namespace {

// Render core properties.
constexpr i32 ACCELERATION_STRUCTURE = 101;
constexpr i32 PRIMARY_SOLVER = 102;
constexpr i32 SECONDARY_SOLVER = 103;
constexpr i32 LIGHT_SAMPLES = 108;
constexpr i32 GI_AA_BALANCE = 109;
constexpr i32 MAX_RAY_DEPTH = 117;
// Read only, like SHADING_ENABLED and ACCELERATION_STRUCTURE: these steer which controls are
// enabled and have no widget here, so they must not be passed to widgetOf.
constexpr i32 RENDER_ENGINE = 120;
constexpr i32 MAX_SAMPLE_INTENSITY = 148;
// The screen and world sizes are separate properties, so switching the displacement mode does not
// reinterpret one number in another unit. DISPLACEMENT_IN_WORLD decides which of the two can be
// edited.
constexpr i32 DISPLACEMENT_SCREEN_SIZE = 162;
constexpr i32 DISPLACEMENT_WORLD_SIZE = 169;
constexpr i32 ADAPTIVE_LIGHT_SOLVER = 285;
constexpr i32 CONSERVE_MEMORY = 808;
constexpr i32 DISPLACEMENT_IN_WORLD = 811;
constexpr i32 SHADING_ENABLED = 814;
constexpr i32 CAUSTICS = 945;
constexpr i32 CAUSTICS_ONLY_IN_ELEMENT = 952;
constexpr i32 CAUSTICS_FROM_ENVIRONMENT = 953;
constexpr i32 INTERACTIVE_PREVIEW_DENOISE = 990;
constexpr i32 DISPLACEMENT_2_5D = 998;
// Plug-in properties.
constexpr i32 INTERACTIVE_PASS_LIMIT = 1074;
constexpr i32 LOCK_SAMPLING_PATTERN = 1078;
constexpr i32 INTERACTIVE_FORCE_PT = 1104;

// The value of RENDER_ENGINE that solversApply looks for; with any other engine the solver and
// sampling controls are disabled.
constexpr i32 PROGRESSIVE_ENGINE = 2;

/// The solvers in their list order; the first two are for everyone, the first four for the secondary solver, all
/// six in the development environment.
const Stack<IRollout::ComboItem>& solverItems() {
    // The number in each item is the solver's stored value, not its place in the list: UHD Cache
    // is third but stored as 4, and Photon Mapping is fifth but stored as 2. Reordering rows
    // therefore leaves saved settings intact but changes what firstSolvers cuts off.
    static const Stack<IRollout::ComboItem> items{
        {0, u"None (biased)"}, {1, u"Path Tracing"}, {4, u"UHD Cache"},
        {5, u"4K Cache"},      {2, u"Photon Mapping"}, {3, u"VPLs"},
    };
    return items;
}

// Takes a prefix of the solver list, so count must not exceed its length. Outside the development
// environment, 2 yields None and Path Tracing, and 4 adds UHD Cache and 4K Cache; inside it, count
// is ignored and all six are returned.
Stack<IRollout::ComboItem> firstSolvers(const i32 count) {
    const Stack<IRollout::ComboItem>& all = solverItems();
    Stack<IRollout::ComboItem> items;
    for (i32 i = 0; i < (isDevelopmentEnviro() ? all.size() : count); ++i) {
        items.push(all[i]);
    }
    return items;
}

const Stack<Radio::Item>& displacementItems() {
    // The leading 0 and 1 are the values stored in DISPLACEMENT_IN_WORLD, and updateEnabledStates
    // treats any nonzero value as world space. Swapping them would enable the wrong size spinner.
    static const Stack<Radio::Item> items{
        {0, 2053,
         u"When selected, displacement tessellation will be performed adaptively in the screen space.\n\nThis is "
         u"usually a lot more efficient. Size sets the number of pixels each tessellated triangle spans in the "
         u"image. Lower values will improve displacement quality at the expense of memory usage and preprocessing "
         u"time."},
        {1, 2054,
         u"When selected, displacement tessellation will be performed absolutely in the world space.\n\nThis method "
         u"is usually inefficient except for special cases (to prevent popping artifacts in animations). Size sets "
         u"the maximum length of each tessellated triangle in world units. Lower values will improve displacement "
         u"quality, at the expense of memory usage and render preprocessing time. Beware of setting this value too "
         u"low and using this method on large objects, as this may consume all the available memory and result in "
         u"a crash."},
    };
    return items;
}

/// Shading is on and the progressive engine renders: the solvers and the sampling balance apply.
bool solversApply(const MaxSettings& settings) {
    return settings.getProperty(SHADING_ENABLED).asBool() &&
           settings.getProperty(RENDER_ENGINE).asInt() == PROGRESSIVE_ENGINE;
}

} // namespace

// Passes STICKY where PerformanceRollout passes 0; both belong to PERFORMANCE_TAB.
PerformanceRolloutSticky::PerformanceRolloutSticky(MaxSettings& settings)
    : IRollout(settings, 2382, 5, PERFORMANCE_TAB, u"Performance Sticky", STICKY) {}

// The two lists differ in length because the caches are offered for secondary bounces only, unless
// the development environment lifts the limit. The first argument ties each list to the property
// that updateEnabledStates later looks up.
void PerformanceRolloutSticky::initParamsDlg() {
    addComboBox(PRIMARY_SOLVER, 2162, firstSolvers(2),
                u"Global illumination solver used for the primary (first) light bounce.\n\n- None disables GI, "
                u"leaving only direct lighting.\n- Path Tracing is an accurate brute force solution.");
    addComboBox(SECONDARY_SOLVER, 2226, firstSolvers(4),
                u"Global illumination solver used for the secondary (second, third, ...) light bounces.\n\n- None "
                u"disables secondary GI, leaving only one bounce of GI.\n- Path tracing is an accurate brute force "
                u"solution that is less efficient in scenarios with lots of indirect lighting (e.g. interior scenes), "
                u"or generally scenes with complicated paths between lights and the rendered surfaces. It is "
                u"suggested to use this solver mostly in exterior situations.\n- UHD Cache is a fast, interpolated, "
                u"slightly less accurate solution. It works best in scenes with a lot of light bouncing, such as "
                u"interior scenes, but may be inefficient in scenes with complex geometry and simple lighting, such as "
                u"exterior foliage shots.\n- 4K Cache is an experimental solver.");
}

// The secondary list depends on the primary choice as well as on the engine. With shading on, the
// progressive engine and primary 0, the primary list is enabled and the secondary one disabled;
// choosing primary 1 enables both.
void PerformanceRolloutSticky::updateEnabledStates() {
    const bool ok = solversApply(settings());
    widgetOf(PRIMARY_SOLVER)->setEnabled(ok);
    const i32 primary = settings().getProperty(PRIMARY_SOLVER).asInt();
    // Only path tracing and virtual point lights hand the later bounces to a second solver.
    widgetOf(SECONDARY_SOLVER)->setEnabled(ok && (primary == 1 || primary == 3));
}

PerformanceRollout::PerformanceRollout(MaxSettings& settings)
    : IRollout(settings, 2381, 6, PERFORMANCE_TAB, u"Performance Settings", 0) {}

// Only binds the controls and gives them their texts; which of them can be used is left to
// updateEnabledStates. Every property looked up there needs its control added here, since the
// result of widgetOf is used without a null check.
void PerformanceRollout::initParamsDlg() {
    addCheckBox(LOCK_SAMPLING_PATTERN, 2344,
                u"When enabled, the noise will be \"locked\" in place, both in still frames and animations, making it "
                u"less visible. Disabling this option will produce a completely different noise pattern each frame, "
                u"which is required by some third party de-noising applications (but not by the Vantor denoiser).\n\n"
                u"When rendering using Distributed Rendering or a render farm service, the noise might be different "
                u"from frame to frame regardless of this option.");
    addCheckBox(CONSERVE_MEMORY, 2350,
                u"When enabled, Vantor will consume less memory at a cost of rendering performance. This option can "
                u"decrease the peak memory usage by up to 30%. Consider turning this on if you are running out of "
                u"memory during rendering.");
    addCheckBox(ADAPTIVE_LIGHT_SOLVER, 2546,
                u"Enables the adaptive light solver which can handle many lights and very complex visibility "
                u"conditions.");
    // As the tooltip implies, 0 stands for no limit rather than for no passes.
    addSpinner(INTERACTIVE_PASS_LIMIT, 2374, 2375,
               u"Limits the maximum number of passes rendered in the interactive rendering mode. When using this "
               u"feature, your CPU and cooling will thank you for letting them rest. Note that for interactive render "
               u"regions, this value is best left set to 0 to ensure that new or changed regions will render "
               u"(otherwise they will not render if the max passes has already been reached).");
    addCheckBox(INTERACTIVE_FORCE_PT, 2346,
                u"When on, Path Tracing will be always used as primary and secondary solver in interactive rendering, "
                u"even when UHD Cache is selected for regular rendering. This keeps the interactive rendering "
                u"responsive, avoiding the cost of UHD Cache precomputation.");
    addCheckBox(INTERACTIVE_PREVIEW_DENOISE, 2535,
                u"When enabled, the image will be iteratively denoised during the render. This replaces a noisy "
                u"render preview with a noiseless, albeit low-quality image that gets progressively refined as render "
                u"converges. It can help to get a quick estimate of overall lighting in the scene.");
    // The two size spinners carry no tooltip of their own; the radio texts bound just after them
    // explain what Size means in each mode.
    addSpinner(DISPLACEMENT_SCREEN_SIZE, 2051, 2052, {});
    addSpinner(DISPLACEMENT_WORLD_SIZE, 2049, 2050, {}, 1.0, true);
    addRadio(DISPLACEMENT_IN_WORLD, displacementItems());
    addCheckBox(DISPLACEMENT_2_5D, 13803,
                u"A displacement mode consuming much less memory. Compared to the older mode (pre Version 5), this "
                u"one requires lower displacement size to produce the same visual quality.");
    addSpinner(MAX_RAY_DEPTH, 2108, 2109,
               u"The maximum number of light bounces.\n\nLowering this value slightly improves performance, "
               u"increasing it slightly improves accuracy. However, the change in Vantor is very small compared to "
               u"other renderers, so keeping the default value is advised.");
    // This count is per GI sample and GI_AA_BALANCE is per anti-aliasing sample, so they multiply:
    // 2 light samples with a balance of 16 make 32 direct light samples for each anti-aliasing
    // sample. Raising either one makes every anti-aliasing sample more expensive.
    addSpinner(LIGHT_SAMPLES, 2016, 2018,
               u"Number of direct lighting samples per each GI sample.\n\nIncrease this value in scenes with visible "
               u"noise in direct lighting. Default value of 2.0 works well in most cases.");
    addSpinner(GI_AA_BALANCE, 2143, 2144,
               u"Number of GI samples per each anti-aliasing sample.\n\nHigher values will make global illumination "
               u"and light noise clean up faster, while lower values will make the antialiasing, motion blur, and "
               u"depth of field noise clean up faster.\n\nSetting this value under 2 or above 64 is not recommended.");
    // Zero is not the low end of this scale. Going by the tooltip, small positive values darken
    // the image and suppress noise, while 0 turns the limit off, so the value must not be treated
    // as steadily increasing from 0.
    addSpinner(MAX_SAMPLE_INTENSITY, 2163, 2164,
               u"Maximum brightness of the secondary GI samples. This is the tradeoff between rendering performance "
               u"and physical accuracy.\n\n- Lower values suppress noise, but produce a darker image with lower "
               u"intensity of reflections and caustics.\n- Higher values produce brighter reflections and caustics, "
               u"but also more noise in the image.\n\nDefault value of 20 works well in most scenes. Value 0 is a "
               u"special case that enables an unbiased mode (this mode is not production-ready as it will never clear "
               u"noise in some scenes).");
    addCheckBox(CAUSTICS, 2548,
                u"Generates physically correct caustics at the cost of lower rendering performance. Note that to "
                u"render refractive caustics you need to enable them in VantorMtl.");
    addCheckBox(CAUSTICS_ONLY_IN_ELEMENT, 2549,
                u"When checked, caustics will be rendered only in special 'VShading_Caustics' render element. When "
                u"unchecked, caustics will appear also in beauty, light select and all other applicable render "
                u"elements.");
    addCheckBox(CAUSTICS_FROM_ENVIRONMENT, 2550,
                u"If enabled, caustics solver will generate caustics from environment map lighting. This option does "
                u"not influence caustics generation by sun.");
}

// Works from the current settings alone and keeps no state between calls, so it can be run again
// after any change. A disabled control's property is not written here.
void PerformanceRollout::updateEnabledStates() {
    const MaxSettings& values = settings();
    // Exactly one size spinner is enabled at a time: 0 enables the screen size and 1 the world
    // size. This choice does not depend on shading or the engine, unlike the sampling controls
    // below.
    const bool world = values.getProperty(DISPLACEMENT_IN_WORLD).asInt() != 0;
    widgetOf(DISPLACEMENT_SCREEN_SIZE)->setEnabled(!world);
    widgetOf(DISPLACEMENT_WORLD_SIZE)->setEnabled(world);
    const bool ok = solversApply(values);
    for (const i32 property : {GI_AA_BALANCE, MAX_SAMPLE_INTENSITY, LIGHT_SAMPLES, CAUSTICS}) {
        widgetOf(property)->setEnabled(ok);
    }
    // The two caustics options need everything CAUSTICS needs and CAUSTICS itself switched on.
    // Leaving out ok would keep them enabled under a disabled parent whenever caustics is still
    // set in the settings.
    const bool caustics = ok && values.getProperty(CAUSTICS).asBool();
    widgetOf(CAUSTICS_ONLY_IN_ELEMENT)->setEnabled(caustics);
    widgetOf(CAUSTICS_FROM_ENVIRONMENT)->setEnabled(caustics);
    // Only the third acceleration structure can trade speed for memory.
    widgetOf(CONSERVE_MEMORY)->setEnabled(values.getProperty(ACCELERATION_STRUCTURE).asInt() == 2);
}

} // namespace Tulmar::Vantor
