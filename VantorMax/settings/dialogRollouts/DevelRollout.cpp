/*
 * Offers the low-level render settings together with a few action buttons. Tables and value lists
 * at the top feed one setup method that creates the controls. The enable pass then greys out
 * settings that the chosen engine, sampling mode or acceleration structure leaves without effect.
 * The export button is bound to no property, so its state is refreshed on painting instead. The
 * list of light solvers is the one that depends on the environment the program runs in.
 */
#include "VantorMax/settings/dialogRollouts/DevelRollout.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/dialogRollouts/RolloutActions.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

namespace {

// Property ids are mixed here with values of those properties. A value constant follows the
// property it belongs to and is compared with the stored setting in updateEnabledStates.
constexpr i32 RENDER_ENGINE = 120;
// The stored value of "Progressive" in renderEngines(), not its position: it stands first in that
// list but has the value 2.
constexpr i32 PROGRESSIVE = 2;
constexpr i32 ACCELERATION_STRUCTURE = 101;
// Has to match the value given to Embree in accelerationStructures().
constexpr i32 EMBREE = 2;
constexpr i32 EMBREE_QUALITY = 809;
constexpr i32 EMBREE_PRECISE = 810;
constexpr i32 LIGHT_SAMPLING_MODE = 170;
// Has to match "BSDF only" in samplingModes().
constexpr i32 BSDF_ONLY = 1;
constexpr i32 LIGHT_SOLVER = 804;
constexpr i32 ADAPTIVITY = 994;
constexpr i32 ADAPTIVITY_RECALCULATION = 991;
constexpr i32 DENOISING_TEXTURE_BLUR = 992;
/// The denoiser that blurs textures.
constexpr i32 TEXTURE_BLURRING_DENOISER = 2;
// A control id, unlike the property ids above. It is named because the button is created in
// initParamsDlg and looked up again on each paint.
constexpr int EXPORT_AND_RENDER = 2478;
/// Offered outside the development environment.
constexpr i32 PRODUCTION_LIGHT_SOLVERS = 4;

// Each row holds the property, its two control ids and the tooltip, which is empty where there is
// none.
constexpr SpinnerRow TERMINATOR_SPINNERS[] = {
    {143, 2110, 2111, u""},
    {973, 2117, 2119,
     u"Controls the amount of shading normal terminator reduction by shadow shifting. Use 0 for full terminator "
     u"removal and 1 for disabling the effect (allowing terminators)."},
    {972, 2113, 2115,
     u"Controls the amount of bump mapping terminator reduction. Use 0 to disable this (allowing terminators)."},
};

// Kept apart from the terminator rows so that these are added next to the adaptivity check box.
// Both are also enabled one by one by their property ids.
constexpr SpinnerRow ADAPTIVITY_SPINNERS[] = {
    {DENOISING_TEXTURE_BLUR, 2520, 2521, u""},
    {ADAPTIVITY_RECALCULATION, 2497, 2498, u""},
};

// Like the lists below, this one is created on first use and shared afterwards. An item pairs the
// stored value with its label.
const Stack<IRollout::ComboItem>& accelerationStructures() {
    static const Stack<IRollout::ComboItem> items{{0, u"None (slooow)"}, {1, u"BVH full SAH"}, {2, u"Intel(r) Embree"}};
    return items;
}

const Stack<IRollout::ComboItem>& texmapFilterings() {
    static const Stack<IRollout::ComboItem> items{{0, u"None"}, {1, u"All but opacity"}, {2, u"All"}};
    return items;
}

// The values do not follow the order of the items. Scenes store the value, so an item can move
// within the list, but changing its number would give existing settings another meaning.
const Stack<IRollout::ComboItem>& randomSamplers() {
    static const Stack<IRollout::ComboItem> items{
        {2, u"Per-pixel Xorshift128"}, {1, u"Per-pixel TEA"}, {3, u"Per-pixel Xorshift*"}, {4, u"Stratified"},
        {5, u"New Improved"},          {6, u"Psycho"},        {7, u"Blue noise"},
    };
    return items;
}

// The value 2 of the first item ties this list to PROGRESSIVE, on which most of the enable pass
// depends.
const Stack<IRollout::ComboItem>& renderEngines() {
    static const Stack<IRollout::ComboItem> items{
        {2, u"Progressive"}, {3, u"Bidir/VCM"},           {1, u"Light Tracer"},
        {5, u"PPM"},         {0, u"Simple Path Tracing"}, {4, u"VPL"},
    };
    return items;
}

const Stack<IRollout::ComboItem>& samplingModes() {
    static const Stack<IRollout::ComboItem> items{{0, u"Lights only"}, {1, u"BSDF only"}, {2, u"MIS - both (best)"}};
    return items;
}

const Stack<IRollout::ComboItem>& enviroSamplers() {
    static const Stack<IRollout::ComboItem> items{
        {0, u"Fast"},         {1, u"Precise"}, {2, u"FastCompensated"}, {3, u"NormalDep Compensated"},
        {4, u"NormalDep non-comp"}, {5, u"Adaptive sampler"},
    };
    return items;
}

} // namespace

// The order of the full list matters, because outside the development environment only its first
// four items are offered: the values 1, 6, 5 and 4. The solvers with the values 0, 2 and 3 are
// then left out. A solver placed among the first four becomes available there and pushes another
// one out.
Stack<IRollout::ComboItem> DevelRollout::lightSolvers() {
    static const Stack<ComboItem> all{
        {1, u"Select automatically"}, {6, u"Better Object-based"}, {5, u"Scalable"},      {4, u"Adaptive"},
        {0, u"Combined"},             {2, u"Object-based"},        {3, u"Photons-based"},
    };
    if (isDevelopmentEnviro()) {
        return all;
    }
    // Built anew on each call, unlike the static list, since it is a shortened copy.
    Stack<ComboItem> offered;
    for (i32 i = 0; i < PRODUCTION_LIGHT_SOLVERS; ++i) {
        offered.push(all[i]);
    }
    return offered;
}

void DevelRollout::initParamsDlg() {
    // Buttons run an action rather than writing a property. This one needs nothing from the
    // rollout, so its lambda captures nothing.
    addButton(2055, [](IRollout&, bool) { showDummyMessages(); }, false,
              u"This button just tests the functionality of error messages in the debug (assert) builds, you can "
              u"ignore it in stable builds.");
    addButton(2058,
              [this](IRollout&, bool) {
                  // The screenshots need the tab manager, so without one a click does nothing.
                  if (mTabs != nullptr) {
                      chooseScreenshotFolder(window(), *mTabs);
                  }
              },
              false,
              u"Saves screenshots of the entire Vantor UI to the selected folder. This can be useful for example when "
              u"doing tutorials.");
    // The settings are fetched when the button is pressed, so the defaults receive the values of
    // that moment and not those from when the dialog was built.
    addButton(2479, [this](IRollout&, bool) { saveSettingsAsDefaults(settings()); }, false,
              u"Sets the current scene settings as the default.");
    addButton(2480, [](IRollout&, bool) { openPluginConfigFolder(); }, false,
              u"Opens the config/working directory of Vantor.");
    // The argument true asks for rendering after the export, as the tooltip promises.
    addButton(EXPORT_AND_RENDER, [](IRollout&, bool) { exportSceneForStandalone(true); }, false,
              u"Exports scene data for rendering in the Vantor Standalone application + renders it (assuming the "
              u"Vantor executable is present in the exported-to folder).");
    // Both Embree options are created regardless of the chosen structure and are only greyed out
    // later, so switching the structure needs no new controls.
    addCheckBox(EMBREE_QUALITY, 2351, {});
    addCheckBox(EMBREE_PRECISE, 2352, {});
    addColorswatch(193, 2034, u"Exit Color", u"Color returned by rays that exceed maximum depth.");
    addSpinners(TERMINATOR_SPINNERS);
    addComboBox(ACCELERATION_STRUCTURE, 2006, accelerationStructures(), {});
    addCheckBox(SettingId::LEGACY_COLOR_MAPPING_ORDER, 2437,
                u"Reverts Vantor tone mapping to the original 1.5 version, where white balance was applied at the end "
                u"of the chain, resulting in blueish tint when combined with highlight compression. Only provided to "
                u"ensure compatibility when loading old scenes, and will be removed in the future.");
    addCheckBox(SettingId::ALPHA_ALWAYS_SOLID, 2014,
                u"When enabled, this option forces the alpha channel of all materials to be completely solid "
                u"(white), regardless of the material properties. When disabled, some material features, such as "
                u"refraction, will show as gray in the Alpha channel.");
    addCheckBox(SettingId::MULTITHREADED_PARSING, 2356,
                u"When enabled, the parsing of the 3ds Max scene will be done using multiple threads. This speeds up "
                u"the parsing process.");
    // The 1.0 is the factor between shown and stored value, so here both are the same. It has to
    // be written out because another argument follows it.
    addSpinner(802, 2087, 2088,
               u"This parameter sets a finite environment 'depth' for Vantor volumetric effects.\n\nThis means that "
               u"while the environment will still be at infinity, volumetric effects for environment rays will be "
               u"calculated only up to this distance.\n\nWithout this hack, the strength of a global volume material "
               u"would almost always be impractically big - even the slightest attenuation would then completely "
               u"block the environment light, as the ray would go through an infinite depth in the medium.",
               1.0, true);
    addCheckBox(975, 2552,
                u"Reverts Vantor medium/refraction resolving to pre Version 4 handling, where the resolving was not "
                u"based on geometry normals. This leads to unexpected behavior when the medium container has "
                u"self-intersecting geometry. It is recommended to switch off this legacy behavior and use the new "
                u"medium/refraction resolving that better handles self-intersecting geometry (however it requires "
                u"the geometry normals to be correct). Only provided to ensure compatibility when loading old scenes, "
                u"and will be removed in the future.");
    addComboBox(666, 2090, texmapFilterings(), {});
    addComboBox(174, 2165, randomSamplers(), {});
    // The choice made here has the widest effect in this rollout: the light, alpha, adaptivity and
    // texture blur controls can be edited only with the Progressive engine.
    addComboBox(RENDER_ENGINE, 2173, renderEngines(),
                u"Which render engine will be used. Currently, only the Progressive engine is considered production "
                u"ready, supports all of the features, and performs optimally. Bidir/VCM is an experimental engine "
                u"at this point, being a bit slower in general, but also able to resolve complex light situations, "
                u"such as caustics, faster than the Progressive engine and in an unbiased manner. The other render "
                u"engines are just for testing and debugging.");
    addCheckBox(SettingId::STANDALONE_MAPS, 2573,
                u"When true, more 3ds Max native maps are replaced with Vantor's standalone implementation, even "
                u"when they may not match exactly. This is useful for testing how the export into Standalone will "
                u"look like.");
    // This box governs the recalculation spinner added just below, which stays greyed while
    // adaptivity is off.
    addCheckBox(ADAPTIVITY, 2493,
                u"Can be used to enable or disable adaptivity. In real production settings, there is never a reason "
                u"to disable adaptivity. Note that to use the 'Noise level limit', adaptivity must be turned on.");
    addSpinners(ADAPTIVITY_SPINNERS);
    // Called as a function rather than read from a shared list, because the offered solvers depend
    // on the environment.
    addComboBox(LIGHT_SOLVER, 2048, lightSolvers(), {});
    addComboBox(LIGHT_SAMPLING_MODE, 2142, samplingModes(), {});
    addComboBox(822, 2488, enviroSamplers(), {});
    addCheckBox(834, 13801,
                u"If enabled, the displacement map is used as a bump on top of the displaced geometry. This "
                u"substantially improves the quality of the displacement, without the need to set a subpixel "
                u"tessellation size, which would be very memory consuming. The drawback is the rendering speed; you "
                u"can disable the automatic bump for a faster, low-quality render.");
    addTextarea(SettingId::STRING_OPTIONS, 2336);
    addCheckBox(SettingId::INTERACTIVE_SHOW_FPS, 2438, {});
    addCheckBox(1106, 2551, {});
    addCheckBox(SettingId::HAIR_PLANES, 2439,
                u"When enabled, hairs are rendered as planes facing camera with finite subdivision steps. When off, "
                u"hairs are rendered as proper cylinders with infinite subdivision steps (infinitely smooth "
                u"subdivision). While the planes are much faster to render, they are not suitable for "
                u"closeups.\n\nUnchecking this can give better results in closeups with slower rendering speed.");
    addSpinner(15, 2524, 2525, {});
}

// Works from the stored values and not from the widgets. Shading and the denoising mode are read
// too, although no control in this rollout sets them, so a change made to them elsewhere also
// matters here.
void DevelRollout::updateEnabledStates() {
    const bool progressive = readInt(RENDER_ENGINE) == PROGRESSIVE;
    const bool shading = readBool(SettingId::RENDER_SHADING);
    const bool bsdfOnly = readInt(LIGHT_SAMPLING_MODE) == BSDF_ONLY;
    enable(SettingId::ALPHA_ALWAYS_SOLID, progressive);
    enable(LIGHT_SAMPLING_MODE, progressive);
    // Sampling only the BSDF leaves the light solver nothing to choose.
    enable(LIGHT_SOLVER, progressive && !bsdfOnly);
    // The two options apply to Embree alone: structure 2 enables them, while 0 and 1 grey them
    // out.
    const bool embree = readInt(ACCELERATION_STRUCTURE) == EMBREE;
    enable(EMBREE_QUALITY, embree);
    enable(EMBREE_PRECISE, embree);
    enable(ADAPTIVITY, shading && progressive);
    // Follows the stored adaptivity flag: with the Progressive engine, ticking that box opens this
    // spinner and clearing it greys it again.
    enable(ADAPTIVITY_RECALCULATION, progressive && readBool(ADAPTIVITY));
    // Both conditions are needed: the Progressive engine with denoising mode 2 enables the blur
    // amount, and any other mode or engine disables it.
    enable(DENOISING_TEXTURE_BLUR, progressive && readInt(SettingId::DENOISING_MODE) == TEXTURE_BLURRING_DENOISER);
}

void DevelRollout::onPaintImpl() {
    // Exporting while the scene is rendered would export a scene in change.
    if (ICustButton* const button = GetICustButton(GetDlgItem(window(), EXPORT_AND_RENDER))) {
        // The state is read on each paint, so the button becomes usable again with the first paint
        // after the render has ended.
        button->Enable(isRenderInProgress() ? FALSE : TRUE);
        // An interface obtained with GetICustButton has to be given back, and doing it inside the
        // condition means that only a button actually found is released.
        ReleaseICustButton(button);
    }
}

} // namespace Tulmar::Vantor
