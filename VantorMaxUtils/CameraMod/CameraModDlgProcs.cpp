/*
 * Decides which controls of the camera modifier's six rollouts can be edited, from the switches
 * stored in its parameter block. Each applyRules reads the values at the given time and hands
 * groups of parameters to enableParams together with a condition. The basic and tone mapping rules
 * also consult the current renderer's exposure mode, through systemRendererBlock. The procedures
 * add no fields of their own to RuleRollout, and each accessor returns one shared instance, whose
 * address the block's rollouts hold.
 */
#include "VantorMaxUtils/CameraMod/CameraModDlgProcs.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/CameraMod/CameraModParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

namespace {

/// The renderer's camera exposure mode; 1 is the photographic exposure, which takes the camera's ISO.
constexpr ParamID RENDERER_EXPOSURE_MODE = 1077;
constexpr int PHOTOGRAPHIC_EXPOSURE = 1;
constexpr int CYLINDRICAL = 3;
// The value stored by the third convergence button, not the second: the radio buttons store 0, 2
// and 1 in that order.
constexpr int CONVERGE_AT_DISTANCE = 1;

bool on(IParamBlock2& pb, const ParamID id, const TimeValue t) {
    return pb.GetInt(id, t) != 0;
}

/// The renderer's exposure mode; none while another renderer is current.
Optional<int> rendererExposureMode(const TimeValue t) {
    // A ParamID has meaning only within its own block, so the mode is read only after the renderer
    // has been recognised.
    IParamBlock2* const renderer = systemRendererBlock();
    if (renderer == nullptr) {
        return NONE;
    }
    return getIntInRange(*renderer, RENDERER_EXPOSURE_MODE, t);
}

} // namespace

IParamBlock2* systemRendererBlock() {
    Renderer* const renderer = GetCOREInterface11()->GetCurrentRenderer(false);
    // The null test must come first, as there may be no current renderer to ask for its class id.
    // Callers get null for a foreign renderer too and must be ready for it.
    return renderer != nullptr && renderer->ClassID() == VANTOR_RENDERER_CLASS_ID ? renderer->GetParamBlock(0)
                                                                                   : nullptr;
}

void BasicModDlgProc::applyRules(IParamBlock2& pb, const TimeValue t) {
    const bool dofOff = on(pb, CAMMOD_OVERRIDE_DOF_OFF, t);
    enableParams(pb, {CAMMOD_USE_OVERRIDE_FOCUS}, !dofOff);
    // Switching depth of field off wins over the focus override: with both set, the focus switch
    // and its distance are disabled. The distance needs depth of field left on and the focus
    // switch set.
    enableParams(pb, {CAMMOD_OVERRIDE_FOCUS_DISTANCE}, !dofOff && on(pb, CAMMOD_USE_OVERRIDE_FOCUS, t));
    const Optional<int> exposure = rendererExposureMode(t);
    // ISO matters to the photographic exposure, so a known mode other than 1 disables it. With an
    // unknown mode it stays editable, since nothing shows that it would have no effect.
    enableParams(pb, {CAMMOD_ISO}, !exposure || *exposure == PHOTOGRAPHIC_EXPOSURE);
}

void ToneMapDlgProc::applyRules(IParamBlock2& pb, const TimeValue t) {
    enableParams(pb,
                 {CAMMOD_HIGHLIGHT_COMPRESSION, CAMMOD_CONTRAST, CAMMOD_SATURATION, CAMMOD_FILMIC_HIGHLIGHTS,
                  CAMMOD_FILMIC_SHADOWS, CAMMOD_WHITE_BALANCE, CAMMOD_GREEN_MAGENTA_TINT, CAMMOD_COLOR_TINT},
                 on(pb, CAMMOD_OVERRIDE_TONE_MAPPING, t));
    // The exposure switch is independent of the tone mapping switch above: simple exposure can be
    // overridden while the remaining tone mapping values are disabled.
    const bool simple = on(pb, CAMMOD_OVERRIDE_SIMPLE_EXPOSURE, t);
    const Optional<int> exposure = rendererExposureMode(t);
    // Without a known mode the override switch stays available and alone decides about the
    // exposure value. Both controls are set here because the return skips the rules below.
    if (!exposure) {
        enableParams(pb, {CAMMOD_SIMPLE_EXPOSURE}, simple);
        enableParams(pb, {CAMMOD_OVERRIDE_SIMPLE_EXPOSURE}, true);
        return;
    }
    // The counterpart of the ISO rule: in mode 1 the ISO value is editable and both simple
    // exposure controls are disabled; in any other known mode it is the reverse, with the value
    // also waiting for its switch.
    const bool notPhotographic = *exposure != PHOTOGRAPHIC_EXPOSURE;
    enableParams(pb, {CAMMOD_SIMPLE_EXPOSURE}, notPhotographic && simple);
    enableParams(pb, {CAMMOD_OVERRIDE_SIMPLE_EXPOSURE}, notPhotographic);
}

void ToneMapDlgProc::handleInitTooltips() {
    setParamTooltip(CAMMOD_OVERRIDE_TONE_MAPPING, u"When enabled, the tone mapping values below will be used. When "
                                                  u"disabled, the global settings will be used instead.");
}

void ProjectionModDlgProc::applyRules(IParamBlock2& pb, const TimeValue t) {
    const bool typeOverride = on(pb, CAMMOD_USE_TYPE_OVERRIDE, t);
    // Read even while the override is off, so each use below is paired with typeOverride;
    // otherwise a leftover 3 would enable the cylinder height for a camera that keeps its own
    // type.
    const int type = getIntInRange(pb, CAMMOD_TYPE_OVERRIDE, t);
    enableParams(pb, {CAMMOD_CYLINDER_HEIGHT}, typeOverride && type == CYLINDRICAL);
    enableParams(pb, {CAMMOD_TYPE_OVERRIDE}, typeOverride);
    // While the type is not overridden, the stored type says nothing about the projection, so VR
    // stays available. Otherwise the rendering core decides, which spares this rollout a list of
    // its own that could drift from it.
    const bool vrPossible = !typeOverride || IRenderingCore::supportsVr(type);
    enableParams(pb, {CAMMOD_VR_ENABLE}, vrPossible);
    // The VR switch may still be set from before a type without VR was chosen. Including
    // vrPossible disables the dependent controls along with the switch.
    const bool vr = vrPossible && on(pb, CAMMOD_VR_ENABLE, t);
    enableParams(pb, {CAMMOD_VR_EYE_SEPARATION, CAMMOD_VR_FRONT_OFFSET, CAMMOD_VR_CONVERGENCE_SOURCE}, vr);
    // With VR on, source 1 enables the distance, while 0 and 2 leave it disabled, as they do not
    // converge at a distance given by hand.
    enableParams(pb, {CAMMOD_VR_CONVERGENCE_DISTANCE},
                 vr && getIntInRange(pb, CAMMOD_VR_CONVERGENCE_SOURCE, t) == CONVERGE_AT_DISTANCE);
}

void ProjectionModDlgProc::handleInitTooltips() {
    setParamTooltip(CAMMOD_USE_TYPE_OVERRIDE, u"Overrides the camera type with a special projection type.");
    setParamTooltip(CAMMOD_VR_ENABLE,
                    u"If enabled, two images (for left/right eyes) will be rendered at the same time in the space of "
                    u"the selected render resolution. The resulting image can be loaded into the Samsung Gear VR or "
                    u"other virtual reality gadget.");
    setParamTooltip(CAMMOD_VR_EYE_SEPARATION, u"Distance between the left and right eye.");
    setParamTooltip(CAMMOD_VR_FRONT_OFFSET, u"The distance the eyes are shifted forward from the vertical axis of "
                                            u"rotation. There is usually no need to change this parameter.");
    setParamTooltip(CAMMOD_VR_CONVERGENCE_DISTANCE,
                    u"The distance at which the eyes converge (where the center lines of their direction of view "
                    u"meet). This should be the average distance to walls in the scene. When in doubt, prefer larger "
                    u"values to smaller as they usually work better.");
    setParamTooltip(CAMMOD_VR_CONVERGENCE_SOURCE,
                    u"If on, the eye directions will meet in some finite distance (as if they were looking at an "
                    u"object in that distance). If off, the eyes will be perfectly parallel.");
}

void BloomGlareModDlgProc::applyRules(IParamBlock2& pb, const TimeValue t) {
    // Two switches work in stages: the override makes the enabled switch editable, and both
    // together unlock the values. With the override on and the effect off, only that second switch
    // can be edited, which is how the effect is suppressed for this camera.
    const bool override = on(pb, CAMMOD_BLOOM_GLARE_OVERRIDE, t);
    enableParams(pb,
                 {CAMMOD_BLOOM_INTENSITY, CAMMOD_GLARE_INTENSITY, CAMMOD_BLOOM_GLARE_THRESHOLD,
                  CAMMOD_BLOOM_GLARE_COLOR_INTENSITY, CAMMOD_BLOOM_GLARE_COLOR_SHIFT, CAMMOD_GLARE_STREAK_COUNT,
                  CAMMOD_GLARE_ROTATION, CAMMOD_GLARE_STREAK_BLUR},
                 override && on(pb, CAMMOD_BLOOM_GLARE_ENABLED, t));
    enableParams(pb, {CAMMOD_BLOOM_GLARE_ENABLED}, override);
}

void BloomGlareModDlgProc::handleInitTooltips() {
    setParamTooltip(CAMMOD_BLOOM_GLARE_OVERRIDE, u"When enabled, the bloom and glare settings below will be used. "
                                                 u"When disabled, the global settings will be used instead.");
}

void VignetteModDlgProc::applyRules(IParamBlock2& pb, const TimeValue t) {
    // Vignetting has no separate enabled switch, so the override alone unlocks its intensity.
    enableParams(pb, {CAMMOD_VIGNETTE_INTENSITY}, on(pb, CAMMOD_OVERRIDE_VIGNETTE, t));
}

void VignetteModDlgProc::handleInitTooltips() {
    setParamTooltip(CAMMOD_OVERRIDE_VIGNETTE, u"When enabled, the vignette settings below will be used. When "
                                              u"disabled, the global settings will be used instead.");
}

void SharpeningModDlgProc::applyRules(IParamBlock2& pb, const TimeValue t) {
    // Follows the same two stages as bloom and glare. One enabled switch governs sharpening and
    // blurring together, so their amount and radii are unlocked as a group.
    const bool override = on(pb, CAMMOD_OVERRIDE_SHARPENING, t);
    enableParams(pb, {CAMMOD_SHARPENING_AMOUNT, CAMMOD_SHARPENING_RADIUS, CAMMOD_BLURRING_RADIUS},
                 override && on(pb, CAMMOD_SHARPENING_BLURRING_ENABLE, t));
    enableParams(pb, {CAMMOD_SHARPENING_BLURRING_ENABLE}, override);
}

void SharpeningModDlgProc::handleInitTooltips() {
    setParamTooltip(CAMMOD_OVERRIDE_SHARPENING, u"When enabled, the sharpening settings below will be used. When "
                                                u"disabled, the global settings will be used instead.");
}

// Like the accessors after it, creates its instance on first call. The block descriptor calls them
// during static initialisation, when a namespace-scope object in this file might not be
// constructed yet.
BasicModDlgProc& basicModDlgProc() {
    static BasicModDlgProc proc;
    return proc;
}

ToneMapDlgProc& toneMapDlgProc() {
    static ToneMapDlgProc proc;
    return proc;
}

ProjectionModDlgProc& projectionModDlgProc() {
    static ProjectionModDlgProc proc;
    return proc;
}

BloomGlareModDlgProc& bloomGlareModDlgProc() {
    static BloomGlareModDlgProc proc;
    return proc;
}

VignetteModDlgProc& vignetteModDlgProc() {
    static VignetteModDlgProc proc;
    return proc;
}

SharpeningModDlgProc& sharpeningModDlgProc() {
    static SharpeningModDlgProc proc;
    return proc;
}

} // namespace Tulmar::Vantor
