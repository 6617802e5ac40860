/*
 * Keeps the controls of a 3ds Max material's rollouts in step with the material's parameters and
 * attaches their help texts. A dialog object is built for one map ID, and that ID selects the
 * branch taken when the dialog is initialised, painted or given tooltips. Painting keeps no record
 * of earlier states: it rereads the parameter block and the material's maps, then sets the
 * dependent controls afresh. The parameter accessor at the end closes the loop by invalidating the
 * UI when a value is set, so that a later paint picks up the change.
 */
#include "VantorMaxUtils/Mtl/MtlDlgProc.h"

#include "VantorMaxUtils/Mtl/MtlTooltips.h"

#include "tulmar/core/DebugLogger.h"

#include <initializer_list>

namespace Tulmar::Vantor {

namespace {

using namespace MtlParam;

// Controls of "Basic options".
constexpr int BASIC_WATER_LEVEL_SPINNER = 5364;
// Follows the presence of a map in the opacity slot, not the value of a parameter.
constexpr int BASIC_CLIP = 6239;
constexpr int BASIC_ANISOTROPY_ROTATION_SPINNER = 5083;
constexpr int BASIC_ANISOTROPY_ROTATION_BUTTON = 5495;
// This control, the caustics one and the Abbe spinner stay out of BASIC_VOLUMETRIC because each
// has a second condition besides volumetric mode. An ID listed there as well would be set twice
// per paint, and the later call would win.
constexpr int BASIC_THIN = 5357;
constexpr int BASIC_CAUSTICS = 5354;
constexpr int BASIC_ABBE_SPINNER = 5254;
/// Translucency and refraction, which only volumetric scattering has.
constexpr std::initializer_list<int> BASIC_VOLUMETRIC = {5256, 5507, 5164, 5508, 5250, 5196,
                                                         5502, 5137, 5498, 5162, 5505, 6076};
constexpr std::initializer_list<int> VOLUME_SSS = {5260, 5511, 5264, 5515, 5167, 5513};
// Counterpart of VOLUME_SSS: a paint of the volume rollout enables one list and disables the
// other. An ID placed in both would end up with the state meant for this list, which is applied
// second.
constexpr std::initializer_list<int> VOLUME_VOLUMETRIC = {5120, 5791, 5240, 5789, 5776, 5790, 5990};
// Controls of "Advanced options".
constexpr int ADVANCED_LEGACY_MODE = 5358;
constexpr int ADVANCED_UVW_CHANNEL_SPINNER = 6312;
// The label and its combo box are hidden together, so that neither is left alone in the rollout.
constexpr int ADVANCED_BSDF_LABEL = 5481;
constexpr int ADVANCED_BSDF_COMBO = 5138;
// Rows of "Maps": check box, amount spinner and map button.
constexpr std::initializer_list<int> MAPS_SSS = {5550, 5237, 5552, 5560, 5245, 5562, 5554, 5239, 5556};
// Holds 21 IDs, three per row, so seven rows. A new row needs all three of its IDs here, or part
// of it would stay enabled in subsurface mode.
constexpr std::initializer_list<int> MAPS_VOLUMETRIC = {5544, 5229, 5528, 5546, 5235, 5548, 5542,
                                                        5222, 5526, 5534, 5224, 5517, 5539, 5213,
                                                        5523, 5771, 5769, 5772, 5773, 5770, 5774};

// Both slot constants are indices for Mtl::GetSubTexmap, so they have to change along with the
// material's sub-texmap numbering.
constexpr int ANISOTROPY_SLOT = 3;
constexpr int OPACITY_SLOT = 11;

/// An integer choice outside its declared range counts as its default.
int choice(IParamBlock2* pb, const ParamID id, const TimeValue t) {
    // Limits and default come from the parameter's own descriptor, so they are not repeated here.
    // They are read through the integer members of the unions, which makes this function fit for
    // integer parameters only. The block must not be null.
    const ParamDef& def = pb->GetDesc()->GetParamDef(id);
    const int value = pb->GetInt(id, t);
    // Both limits are inclusive. With a range of 0 to 1 and a default of 0, a stored 1 is returned
    // as it is, while a stored 7 or -1 gives 0. Callers can therefore compare the result with
    // known modes without handling stray values.
    return value < def.range_low.i || value > def.range_high.i ? def.def.i : value;
}

// Entries are keyed by parameter ID, unlike the lists above, which hold dialog control IDs.
// Parameters that behave alike share one text constant.
const ParamTooltip BASIC_TIPS[] = {
    {levelDiffuse, LEVEL_TOOLTIP},
    {levelReflect, LEVEL_TOOLTIP},
    {levelRefract, LEVEL_TOOLTIP},
    {levelOpacity, LEVEL_TOOLTIP},
    {levelTranslucency, LEVEL_TOOLTIP},
    {reflectGlossiness, REFLECT_GLOSSINESS_TOOLTIP},
    {fresnelIor, FRESNEL_IOR_TOOLTIP},
    {anisotropy, u"Anisotropy of the glossy reflection highlight. A zero value disables anisotropy (creates a "
                 u"perfectly isotropic highlight). A value of -1 creates a maximally anisotropic highlight in one "
                 u"axis, and a value of 1 creates maximally anisotropic highlight in the perpendicular axis."},
    {ior, u"Sets the Index of Refraction, which controls how much a ray is bent when entering the object. A value of 1 "
          u"gives no bending of the ray, while the default of 1.52 is good for generic glass. Precise values for the "
          u"IOR of different materials can be found in various online references and guides."},
    {refractGlossiness,
     u"Controls how sharp or blurred the refraction will be. A value of 1 (white if a map is used) gives completely "
     u"sharp refractions, while a value of 0 (black if a map is used) gives completely blurred refractions.\n\n"
     u"Glossiness is the inverse of the Roughness value used in some other applications."},
    {refractDispersion,
     u"The Abbe number is a measure of the dispersion of the material, with lower values indicating greater "
     u"dispersion. For most materials, the value between 30 and 60 should be used. Values lower than 10 lead to "
     u"highly unrealistic dispersion."},
    {anisotropyRotation, u"Rotates the direction of anisotropic highlight. Value is in degrees."},
    {displacementMinimum, DISPLACE_MINIMUM_TOOLTIP},
    {displacementWaterLevel, DISPLACE_WATER_LEVEL_TOOLTIP},
    {displacementMaximum, DISPLACE_MAXIMUM_TOOLTIP},
    {thin, u"Simulates a thin glass plane. Such a material has no refraction and does not create caustics, making it "
           u"fast to render. For example, use this to create windows with only a single plane."},
    {caustics, u"Enables physically correct unbiased caustics. When off, faster, transparent shadows are used."},
    {opacityCutout, u"When on, this applies a threshold to the opacity map so that everything below 50% gray is "
                    u"completely transparent, and everything above is completely opaque. This can speed up rendering "
                    u"significantly."},
};

// Each map amount has its own entry even though the text is the same, since nothing derives this
// list from the parameter block. A newly added amount gets no tooltip from here until it is
// entered.
const ParamTooltip MAPS_TIPS[] = {
    {mapamountDiffuse, MAP_AMOUNT_TOOLTIP},
    {mapamountReflect, MAP_AMOUNT_TOOLTIP},
    {mapamountRefract, MAP_AMOUNT_TOOLTIP},
    {mapamountReflectGlossiness, MAP_AMOUNT_TOOLTIP},
    {mapamountRefractGlossiness, MAP_AMOUNT_TOOLTIP},
    {mapamountOpacity, MAP_AMOUNT_TOOLTIP},
    {mapamountTranslucency, MAP_AMOUNT_TOOLTIP},
    {mapamountAnisotropy, MAP_AMOUNT_TOOLTIP},
    {mapamountAnisotropyRotation, MAP_AMOUNT_TOOLTIP},
    {mapamountIor, MAP_AMOUNT_TOOLTIP},
    {mapamountFresnelIor, MAP_AMOUNT_TOOLTIP},
    {mapamountSelfIllum, MAP_AMOUNT_TOOLTIP},
    {mapamountAbsorption, MAP_AMOUNT_TOOLTIP},
    {mapamountScatterColor, MAP_AMOUNT_TOOLTIP},
    {mapamountTranslucencyFraction, MAP_AMOUNT_TOOLTIP},
};

const ParamTooltip ADVANCED_TIPS[] = {
    {pbrMode, u"Provided for backwards compatibility - should always be left on, except when working with old assets. "
              u"'Disabled' is the old (Vantor 1.4 and older) and 'Enabled' is the new (1.5+) shading mode for Vantor "
              u"materials.\n\nOld mode had clamped glossiness range and bright highlights on specular surfaces with "
              u"low glossiness, while the new mode has full GGX glossiness range and no edges darkening or "
              u"brightening with low glossiness, making it easier to use and compliant with emerging industry "
              u"standards."},
    {alphaMode, u"This override allows you to make the material show as always opaque (solid) or as always "
                u"transparent in the alpha channel. By default its alpha value will be derived from its opacity and "
                u"refract components."},
    {gBufferOverride, GBUFFER_OVERRIDE_TOOLTIP},
    {renderElementPropagation,
     u"Specifies the propagation of non-shading render elements (masks) after interaction with this material:\n"
     u"'Never' Render elements are never propagated through this material, i.e. this material is always visible in "
     u"masks.\n'Through reflection' Render elements are propagated through this material if reflection occurs.\n"
     u"'Through refraction' Render elements are propagated through this material if refraction occurs.\n'Always' "
     u"Render elements are always propagated through this material, i.e. this material is never visible in masks."},
    {legacyMode, u"Preserves the look of materials saved in previous versions of Vantor, even if the shading model "
                 u"changed between versions. This checkbox is enabled automatically for materials saved with a "
                 u"previous version to preserve their look.\n\nUncheck it to make your old materials use the latest "
                 u"shading model (which could possibly change their look)."},
    {anisotropyOrientationMode,
     u"Specifies how to compute the base direction of the anisotropic highlight (before any user-specified rotation "
     u"offset/map is applied).\n\n- Local axis: the highlight direction rotates around local object Z axis. It will "
     u"stick with the object when it is rotated/moved.\n-UVW: the highlight direction follows the direction of U or V "
     u"mapping coordinate on the object surface. The mapping channel used for this is explicitly specified."},
};

const ParamTooltip VOLUME_TIPS[] = {
    {mediaMode, u"Switches the volumetric medium computation of this material between volumetric scattering and "
                u"subsurface scattering (SSS).\n\nVolumetric scattering is better for translucent, thin, liquid, fog, "
                u"or smoke-like media.\nSSS is better for very thick, opaque media, inside solid objects, such as "
                u"skin or marble."},
    {sssScatterColor, u"Defines the scatter color of subsurface scattering, i.e. the color that can be observed in "
                      u"the shadowed parts of the material."},
    {sssRadius, u"Defines the subsurface scattering radius, i.e. how far the color will scatter from a place that was "
                u"hit by a light beam."},
    {levelSss, u"Controls how much the material color will be defined by subsurface scattering as opposed to diffuse "
               u"reflection. A value of 0 results in no subsurface scattering, while a value of 1 results in full "
               u"subsurface scattering and no diffuse component."},
    {absorptionDistance, ABSORPTION_TOOLTIP},
    {absorptionColor, ABSORPTION_TOOLTIP},
    {scatterColor, u"Strength and color tint of the volumetric scattering inside the material. Setting a non-black "
                   u"value will enable volumetric scattering/SSS effects for this material. Every time the light "
                   u"scatters inside the material, it gets multiplied by this value."},
    {scatterDirectionality,
     u"Directionality of scattering.\n\n0 produces isotropic (\"diffuse\") scattering, positive values produce forward "
     u"scattering and negative values produce backward scattering. Default value of 0 is suitable for most media, "
     u"with the exception of clouds, where a higher positive number produces the effect of a silver lining. Values "
     u"close to 1 or -1 increase the amount of image noise."},
    {singleBounceOnly, u"When enabled, only a single bounce (direct lighting) will be scattered in the medium. This "
                       u"results in a biased (darker) but faster rendering. Useful e.g. for rendering god rays."},
};

} // namespace

// The map ID given here is what mapId() is compared with later, so it decides which rollout's
// rules this object applies. The slot table goes to the base class, which looks after the small
// map buttons.
MtlDlgProc::MtlDlgProc(const MapID mapId)
    : SmallMapButtons(mapId, mtlMapSlots()) {}

void MtlDlgProc::onInitDialog(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    SmallMapButtons::onInitDialog(t, pb, hwnd);
    // The two IDs belong to the advanced rollout, hence the map ID test. Visibility is decided
    // once per dialog initialisation, and onPaint changes only enabled states, so a repaint does
    // not bring the controls back.
    if (mapId() == MTL_ROLLOUT_ADVANCED && !isDevelopmentEnviro()) {
        setControlVisible(ADVANCED_BSDF_LABEL, false);
        setControlVisible(ADVANCED_BSDF_COMBO, false);
    }
}

void MtlDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    // Has to come before the first choice() call, which dereferences the block. Without a block
    // the controls keep their present state.
    if (!pb) {
        return;
    }
    // Zero means subsurface scattering and any other valid mode counts as volumetric. Going
    // through choice() makes an out-of-range stored mode act as the default one.
    const bool volumetric = choice(pb, mediaMode, t) != 0;
    // Taking the list by value is cheap, as copying an initializer_list does not copy its
    // elements.
    const auto enableAll = [this](const std::initializer_list<int> ids, const bool on) {
        for (const int id : ids) {
            setControlEnabled(id, on);
        }
    };
    switch (mapId()) {
    case MTL_ROLLOUT_BASIC:
        enableBasic(t, pb, volumetric);
        break;
    case MTL_ROLLOUT_VOLUME:
        enableAll(VOLUME_SSS, !volumetric);
        enableAll(VOLUME_VOLUMETRIC, volumetric);
        break;
    case MTL_ROLLOUT_ADVANCED:
        setControlEnabled(ADVANCED_LEGACY_MODE, false);
        // The channel matters only when the highlight direction follows UVW coordinates, which is
        // mode 1. In any other mode the spinner is greyed out.
        setControlEnabled(ADVANCED_UVW_CHANNEL_SPINNER, choice(pb, anisotropyOrientationMode, 0) == 1);
        break;
    case MTL_ROLLOUT_MAPS:
        enableAll(MAPS_SSS, !volumetric);
        enableAll(MAPS_VOLUMETRIC, volumetric);
        break;
    default:
        break;
    }
}

void MtlDlgProc::enableBasic(const TimeValue t, IParamBlock2* pb, const bool volumetric) {
    // May be null, so both map lookups below test it first. Without a material the slots count as
    // empty, and only parameter values decide.
    Mtl* mtl = material();
    setControlEnabled(BASIC_WATER_LEVEL_SPINNER, pb->GetInt(displacementWaterLevelOn, t) != 0);
    setControlEnabled(BASIC_CLIP, mtl && mtl->GetSubTexmap(OPACITY_SLOT));
    // A rotation has an effect only if there is some anisotropy, from a map or from the number.
    // With no map, 0 disables the rotation controls, while -0.5 enables them, since negative
    // values are anisotropic too.
    const bool rotation = (mtl && mtl->GetSubTexmap(ANISOTROPY_SLOT)) || pb->GetFloat(anisotropy, t) != 0.f;
    setControlEnabled(BASIC_ANISOTROPY_ROTATION_SPINNER, rotation);
    setControlEnabled(BASIC_ANISOTROPY_ROTATION_BUTTON, rotation);
    for (const int id : BASIC_VOLUMETRIC) {
        setControlEnabled(id, volumetric);
    }
    // Thin and caustics lock each other out. With both off, both can be chosen in volumetric mode;
    // once caustics is on, thin is greyed out until caustics is switched off again, and the same
    // holds the other way round.
    setControlEnabled(BASIC_THIN, volumetric && pb->GetInt(caustics, t) == 0);
    setControlEnabled(BASIC_CAUSTICS, volumetric && pb->GetInt(thin, t) == 0);
    // Needs dispersion switched on as well as volumetric mode, because the Abbe number only
    // describes the strength of dispersion.
    setControlEnabled(BASIC_ABBE_SPINNER, volumetric && pb->GetInt(refractDispersionEnable, t) != 0);
}

void MtlDlgProc::initTooltips(IParamMap2*) {
    // The generic lambda takes each table by reference, so the array type keeps its length and
    // tables of different sizes need no end marker.
    const auto set = [this](const auto& tips) { setTooltips(*this, tips); };
    switch (mapId()) {
    case MTL_ROLLOUT_BASIC:
        set(BASIC_TIPS);
        break;
    case MTL_ROLLOUT_MAPS:
        set(MAPS_TIPS);
        break;
    case MTL_ROLLOUT_ADVANCED:
        set(ADVANCED_TIPS);
        break;
    case MTL_ROLLOUT_VOLUME:
        set(VOLUME_TIPS);
        break;
    // A rollout without a table simply gets no tooltips from here.
    default:
        break;
    }
}

// The new value is neither read nor altered; the call serves only as a change signal. One
// parameter can govern controls tied to others, as the media mode does, so the whole UI of the
// descriptor is invalidated instead of a single control.
void RefreshUiAccessor::Set(PB2Value&, ReferenceMaker* owner, ParamID, int, TimeValue) {
    // An owner that is null or of another type makes the cast yield null, and the call then does
    // nothing.
    if (auto* mtl = dynamic_cast<MtlBase*>(owner)) {
        // Only block 0 is refreshed. A missing block or descriptor ends the call quietly.
        if (IParamBlock2* pb = mtl->GetParamBlock(0); pb && pb->GetDesc()) {
            pb->GetDesc()->InvalidateUI();
        }
    }
}

} // namespace Tulmar::Vantor
