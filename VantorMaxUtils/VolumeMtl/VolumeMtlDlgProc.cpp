/*
 * Runs the volume material's rollout beyond what the parameter block's own control bindings do. On
 * a repaint it reads the mapping mode and enables or disables the step size spinner to match, as
 * the step counts only when textures are evaluated inside the volume. The tooltips come from one
 * static table that pairs parameter ids with texts and is handed over whole when the rollout sets
 * up its tips. The procedure keeps no state between calls, so one static instance is enough.
 */
#include "VantorMaxUtils/VolumeMtl/VolumeMtlDlgProc.h"

#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Mtl/MtlTooltips.h"
#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"

namespace Tulmar::Vantor {

namespace {

using namespace VolumeMtlParam;

// The second of the two control ids bound to stepSize in the block, {5598, 5599}; the two places
// must agree.
constexpr int STEP_SIZE_SPINNER = 5599;
// The value of the "Inside Volume" item in the mapping mode's combo box, where "On Surface" is 0.
constexpr int INSIDE_VOLUME = 1;

// Shared by the colour and the distance, because the text explains how the two work together.
const char16_t* const EMISSION_TIP =
    u"Emission from the volume (glowing plasma effect). Controlled by setting the \"color\" that is emitted from each "
    u"\"distance\" of ray traveling in the medium. Lower distance values will make the effect stronger. Distance 0 "
    u"is a special value that will disable the effect completely.";

// Keyed by parameter id rather than control id, so a tip does not depend on the numbers of the
// controls. A parameter without a row here, such as the texture buttons and their switches, gets
// no tip from this table.
const ParamTooltip TIPS[] = {
    {emissionColor, EMISSION_TIP},
    {emissionDist, EMISSION_TIP},
    {absorptionColor, ABSORPTION_TOOLTIP},
    {absorptionDist, ABSORPTION_TOOLTIP},
    {scatteringColor, u"Strength and color tint of the volumetric scattering inside the material. Setting a "
                      u"non-black value will enable volumetric scattering/SSS effects for this material. Each time "
                      u"light scatters inside the material, it gets multiplied by this value."},
    {scatteringDirectionality,
     u"Directionality equal to 0 produces isotropic (\"diffuse\") scattering, positive values produce forward "
     u"scattering, and negative values produce backward scattering.\nDefault value of 0 is suitable for most media, "
     u"with the exception of clouds where a higher positive number produces the effect of a silver lining.\nValues "
     u"close to 1 or -1 increase the amount of image noise."},
    {singleBounce, u"When enabled, only a single bounce (direct lighting) will be scattered in the medium. This "
                   u"results in a biased (darker), but faster, rendering. Useful e.g. for rendering god rays."},
    {mappingMode, u"On Surface - textures are resolved at the volume boundary (resulting in a medium that is still "
                  u"homogeneous inside even though it is mapped on the surface).\n\nInside Volume - textures are "
                  u"evaluated inside the volume along the ray (resulting in a true heterogeneous medium). Note that "
                  u"this mode works well only for textures with Object XYZ or World XYZ mapping."},
    {stepSize, u"When mapping mode is set to 'Inside Volume', textures are sampled along the ray once per step. This "
               u"parameter defines the length of the step and thus also the number of steps along the ray. "
               u"Increasing the step size leads to faster rendering, but a noisier result. Decreasing the step size "
               u"leads to slower rendering with a higher quality result."},
};

} // namespace

void VolumeMtlDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    // Only the spinner follows the mode: the edit box keeps its state.
    if (pb) {
        // Mode 1 enables the spinner and mode 0 disables it. The mode is read at the time being
        // painted, since the parameter can be animated.
        setControlEnabled(STEP_SIZE_SPINNER, getIntInRange(*pb, mappingMode, t) == INSIDE_VOLUME);
    }
}

void VolumeMtlDlgProc::initTooltips(IParamMap2*) {
    setTooltips(*this, TIPS);
}

} // namespace Tulmar::Vantor
