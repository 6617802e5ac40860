/*
 * Keeps the material's rollout in step with its parameter block and supplies the help texts.
 * Painting reads the block and derives which controls are enabled or hidden, so the dialog stores
 * no copy of the parameters. The exclude list's buttons and summary come from the base class,
 * which is given their control and parameter ids on construction. The control ids used here must
 * match those bound in the parameter block.
 */
#include "VantorMaxUtils/LightMtl/LightMtlDlgProc.h"

#include "VantorMaxUtils/LightMtl/LightMtl.h"

namespace Tulmar::Vantor {

using namespace LightMtlParam;

namespace {
// This button and the pick button are not bound to a parameter in the block; their ids reach the
// base class through the constructor.
constexpr int LIST_BUTTON = 5295;
constexpr int PICK_BUTTON = 6237;
constexpr int DIRECTIONALITY_SPINNER = 5291;
constexpr int NONDIRECTIONAL_FAKE_CHECK = 5907;
constexpr int LEGACY_MODE_CHECK = 5299;
/// The controls that only matter while the material emits light.
constexpr int EMISSION_CONTROLS[] = {5297, 5904, 5785, LIST_BUTTON, PICK_BUTTON, DIRECTIONALITY_SPINNER};
} // namespace

// The parameter id excludeList is qualified because the plain name would find the inherited member
// that onPaint uses.
LightMtlDlgProc::LightMtlDlgProc()
    : ExcludeListDlgProc(LIST_BUTTON, PICK_BUTTON, LightMtlParam::excludeList, excludeListIncludeMod, false) {}

// The block can be null, in which case the controls are left as they are. Otherwise the states are
// computed afresh from the values at t, so the order in which parameters were changed does not
// matter.
void LightMtlDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    const bool emits = pb->GetInt(emitLight, t) != 0;
    for (const int id : EMISSION_CONTROLS) {
        setControlEnabled(id, emits);
    }
    // Greying the pick button does not by itself end a pick in progress, so the mode is ended
    // here; otherwise the user could go on picking nodes for a disabled list.
    if (!emits) {
        excludeList.endPickMode();
    }
    // Needs both conditions, which is why it is not in EMISSION_CONTROLS: an emitting material
    // with directionality 0 has no focused cone to disguise, so the box stays grey.
    setControlEnabled(NONDIRECTIONAL_FAKE_CHECK, emits && pb->GetFloat(directionality, t) > 0.f);
    // Hidden whatever its value is; the parameter keeps working and can still be set by the
    // post-load callback.
    setControlVisible(LEGACY_MODE_CHECK, false);
    excludeList.showSummary(pb);
}

// Texts are attached by parameter id, not control id, so renumbering a control in the dialog
// leaves them in place. Parameters not named here get no text from this method.
void LightMtlDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(affectAlpha, u"When enabled, then the light will be displayed as opaque (white) in the alpha "
                                 u"channel.");
    setParamTooltip(occludeOther, u"When enabled, this light blocks shadow rays from other lights in the scene. That "
                                  u"is to say, its geometry casts shadows when other lights shine at it.");
    setParamTooltip(emitLight, u"When on, then this light is a proper emitter, casting illumination into the scene. "
                               u"It can be disabled to create a camera back-plate that does not alter the scene "
                               u"lighting.");
    setParamTooltip(visibleDirect, u"Makes the light directly visible to the camera.");
    setParamTooltip(directionality, u"How concentrated the light emission should be around the normal. Higher values "
                                    u"create a spotlight effect.");
    setParamTooltip(visibleInMasks, u"When disabled, the material will not show in any masking render element (ID, "
                                    u"mask, source color, ...). It will still show in the beauty and VESSENTIAL "
                                    u"render elements.");
    setParamTooltip(shadowcatcherIlluminator,
                    u"Used in combination with shadow catcher materials. If enabled, this light illuminates the "
                    u"shadow catcher instead of casting shadows on it. Enable for CG lights that are being added to "
                    u"the footage and are not present in the 2D backplate/footage.");
    setParamTooltip(twosidedEmission, u"When enabled, the light also emits on the back side. When disabled, it is "
                                      u"black on the back side.");
    setParamTooltip(legacyMode,
                    u"Preserves the look of materials saved in previous versions of Vantor, even if the shading model "
                    u"changed between versions. This checkbox is enabled automatically for materials saved with a "
                    u"previous version to preserve their look.\n\nUncheck it to make your old materials use the "
                    u"latest shading model (which could possibly change their look).");
    setParamTooltip(nondirectionalFake,
                    u"When on, the light will continue to emit light in a focused cone or via an IES profile as "
                    u"before, but it will appear as non-directional when viewed directly from a camera.\n\nThis fixes "
                    u"the black appearance of directional lights when viewed from an angle, which although "
                    u"physically correct, may be surprising and unwanted.");
    // The -1 in this text is the parameter's default and lower limit in the block, so the two must
    // change together.
    setParamTooltip(gBufferOverride, u"If set to anything other than -1, this value overrides the 3ds Max gbuffer "
                                     u"property. This allows you to set values outside of the 0-15 range permitted in "
                                     u"the 3ds Max property.");
}

} // namespace Tulmar::Vantor
