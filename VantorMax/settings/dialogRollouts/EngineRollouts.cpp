/*
 * Fills the small rollouts of the render engines and GI solvers from constant tables. Each table
 * row ties a property to its pair of spinner controls, a tooltip and, for large counts, a display
 * scale; initParamsDlg hands the table to addSpinners and adds what does not fit a row, such as
 * check boxes and the mode list. Only the VCM and caustics rollouts also grey out controls, by
 * reading a property and enabling others from it. Some properties appear in more than one table,
 * so those rollouts edit the same stored value.
 */
#include "VantorMax/settings/dialogRollouts/EngineRollouts.h"

namespace Tulmar::Vantor {

namespace {

/// Counts of photons and lights are shown in thousands.
constexpr f64 THOUSANDS = 1000.0;

constexpr i32 VCM_USE_MIS = 722;
constexpr i32 VCM_MODE = 725;
constexpr i32 PPM_ALPHA = 702;
constexpr i32 PPM_INITIAL_RADIUS = 703;
// Edited by both the photon mapping and the VCM rollout, through different controls: 2145 and 2146
// in the first, 2245 and 2246 in the second.
constexpr i32 PHOTONS_EMITTED = 250;
// Has no control in this file; the caustics rollout only reads it to decide whether its own
// controls are enabled.
constexpr i32 CAUSTICS_ENABLED = 945;
constexpr i32 CAUSTICS_ADAPTIVITY = 954;

// Rows with empty text have no tooltip. A trailing THOUSANDS scales only what the spinner shows:
// 250000 stored photons read as 250. Rows without it show the stored value.
constexpr SpinnerRow PHOTON_MAP_SPINNERS[] = {
    {252, 2149, 2150, u""},
    {PHOTONS_EMITTED, 2145, 2146, u"", THOUSANDS},
    {253, 2147, 2148, u""},
};

constexpr SpinnerRow PPM_SPINNERS[] = {
    {701, 2158, 2159, u"", THOUSANDS},
    {700, 2160, 2161, u""},
    {PPM_ALPHA, 2154, 2155, u""},
    {PPM_INITIAL_RADIUS, 2156, 2157, u""},
};

constexpr SpinnerRow VPL_SPINNERS[] = {
    {752, 2256, 2258, u""},
    {750, 2259, 2260, u"", THOUSANDS},
    {751, 2263, 2264, u""},
};

// Property 752 and its controls are the same as in VPL_SPINNERS, so a value set for the solver is
// also the one used here.
constexpr SpinnerRow PROGRESSIVE_VPL_SPINNERS[] = {
    {752, 2256, 2258, u""},
    {753, 2261, 2262, u""},
};

// The first two rows repeat the properties and control numbers of PPM_SPINNERS and add tooltips; a
// change to either value shows in both rollouts.
constexpr SpinnerRow VCM_SPINNERS[] = {
    {PPM_ALPHA, 2154, 2155,
     u"How fast will the radii in photon mapping shrink in subsequent iterations. The default value is "
     u"mathematically proven to be optimal."},
    {PPM_INITIAL_RADIUS, 2156, 2157,
     u"The initial radius for progressive photon mapping. Increasing the value results in more splotches (bias), "
     u"but efficiently removes fireflies (variance)."},
    {PHOTONS_EMITTED, 2245, 2246,
     u"Number of photons to trace in each iteration. Increasing this value can help in the VCM mode, but also "
     u"increases memory consumption.",
     THOUSANDS},
};

// updateEnabledStates walks this table too, so a row added here is greyed out with the others and
// needs no further code.
constexpr SpinnerRow CAUSTICS_SPINNERS[] = {
    {950, 13751, 13756,
     u"Maximum number of photons shot each iteration. Increasing this number will lead to faster resolution of "
     u"caustics, but it will also increase memory cost and lead to slower convergence of non-caustics part of the "
     u"scene.",
     THOUSANDS},
    {948, 13755, 13754,
     u"Controls the speed of radius reduction. Setting this parameter to 1 disables radius reduction, which leads "
     u"to faster convergence, however the caustics may remain blurry. Lowering this parameter leads to slower "
     u"convergence, but less blurry caustics."},
    {949, 13752, 13753,
     u"Number of pixels specifying the radius of the initial photon merging. Increasing the radius leads to faster "
     u"resolution of caustics, however the individual photons can be visible in the final image."},
    {947, 13759, 13763,
     u"Controls the correct resolution of dispersion in caustics. Increasing the parameter leads to faster "
     u"resolution, while lowering it leads to more correct, albeit slower resolution"},
    {946, 13757, 13761,
     u"Controls the correct resolution of motion blur in caustics. Increasing the parameter leads to faster "
     u"resolution, while lowering it leads to more correct, albeit slower resolution"},
    {951, 13764, 13765,
     u"Controls the preference of photon merging technique over path tracing when estimating image. Increasing "
     u"this value will lead to preferable usage of photons, while decreasing it will lead to more utilization of "
     u"path tracing."},
};

// The numbers are the stored values of VCM_MODE, and VcmRollout::updateEnabledStates compares
// against them, so renumbering an item means changing both places. The list is built on the first
// call and lives until the program ends, which keeps the returned reference valid.
const Stack<IRollout::ComboItem>& vcmModes() {
    static const Stack<IRollout::ComboItem> items{
        {0, u"[PT+MIS] Path tracing + Next event est."}, {1, u"[LT] Light tracing"},
        {2, u"[PPM] Progressive Photon mapping"},       {3, u"[BDPM] Bidirectional PPM"},
        {4, u"[BDPT] Bidirectional Path tracing"},      {5, u"[VCM] Vertex connection and merging"},
    };
    return items;
}

} // namespace

void PhotonMapRollout::initParamsDlg() {
    addCheckBox(251, 2151, {});
    addSpinners(PHOTON_MAP_SPINNERS);
}

void PpmRollout::initParamsDlg() {
    addSpinners(PPM_SPINNERS);
}

void VplRollout::initParamsDlg() {
    addSpinners(VPL_SPINNERS);
}

void ProgressiveVplRollout::initParamsDlg() {
    addSpinners(PROGRESSIVE_VPL_SPINNERS);
}

// The check box and the combo box are added by hand because the table describes spinners only. The
// mode chosen in the combo box decides which of the other controls are enabled.
void VcmRollout::initParamsDlg() {
    addCheckBox(VCM_USE_MIS, 2027,
                u"Enables Multiple Importance Sampling in this engine. Have to be turned on to get any usable "
                u"results.");
    addSpinners(VCM_SPINNERS);
    addComboBox(VCM_MODE, 2244, vcmModes(),
                u"Which algorithm to use in this engine. The only 2 practical choices are [BDPT] and [VCM].");
}

void VcmRollout::updateEnabledStates() {
    // The two conditions overlap without being equal. Modes 3 and 5 enable everything, mode 4
    // enables MIS but not the photon values, mode 2 does the reverse, and modes 0 and 1 leave all
    // four controls grey.
    const i32 mode = readInt(VCM_MODE);
    // MIS weighs the bidirectional modes; the radius and photon count matter only where photons are merged.
    enable(VCM_USE_MIS, mode == 3 || mode == 4 || mode == 5);
    const bool merging = mode == 2 || mode == 3 || mode == 5;
    for (const i32 property : {PPM_ALPHA, PPM_INITIAL_RADIUS, PHOTONS_EMITTED}) {
        enable(property, merging);
    }
}

// The adaptivity box is not part of the spinner table, so updateEnabledStates has to name it
// separately.
void CausticsRollout::initParamsDlg() {
    addSpinners(CAUSTICS_SPINNERS);
    addCheckBox(CAUSTICS_ADAPTIVITY, 13812,
                u"If enabled, caustic solver won't compute caustics that are very weak in order to save computational "
                u"resources. This option is on by default and should be disabled only if caustic related issues "
                u"appear (such as disappearing of caustics or black spots visible in caustics render element).");
}

void CausticsRollout::updateEnabledStates() {
    const bool on = readBool(CAUSTICS_ENABLED);
    for (const SpinnerRow& row : CAUSTICS_SPINNERS) {
        enable(row.property, on);
    }
    enable(CAUSTICS_ADAPTIVITY, on);
}

} // namespace Tulmar::Vantor
