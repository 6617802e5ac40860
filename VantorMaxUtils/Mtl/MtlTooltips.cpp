/*
 * Passes tables of parameter tooltips to a rollout procedure and defines the texts that several
 * rollouts have in common. The header declares the pointers extern, which gives these constants
 * external linkage; without that declaration in view, a const at namespace scope would be private
 * to this source file. They are initialised from literals at compile time, so tables built during
 * static initialisation elsewhere can already copy them.
 */
#include "VantorMaxUtils/Mtl/MtlTooltips.h"

namespace Tulmar::Vantor {

// Goes through the table in order and wraps each text in a String for the procedure. An empty
// table changes nothing. The span only borrows the entries, so they have to live until the call
// returns.
void setTooltips(DlgProcBase& proc, const std::span<const ParamTooltip> tips) {
    for (const ParamTooltip& tip : tips) {
        proc.setParamTooltip(tip.id, String(tip.text));
    }
}

const char16_t* const LEVEL_TOOLTIP = u"Both the constant color and texmap will be multiplied by this number. Setting "
                                      u"0.5 and using white color is equal to using 50% gray color or using texmap "
                                      u"with output level 0.5";
// With an amount of 25%, for example, a quarter of the result comes from the texture and three
// quarters from the constant color.
const char16_t* const MAP_AMOUNT_TOOLTIP =
    u"The mixing coefficient between the texture and constant color. 100% means only the texture result is used, 0% "
    u"means only the constant color is used, and values in-between blend the texture with the constant color.";
const char16_t* const FRESNEL_IOR_TOOLTIP =
    u"Index of refraction (IOR) for Fresnel reflections.\n\nThis controls the amount of material reflection in a "
    u"physically plausible way. Higher values create stronger reflection. Set this to 999 to disable the fresnel "
    u"effect (i.e. to create a mirror-like material).";
const char16_t* const REFLECT_GLOSSINESS_TOOLTIP =
    u"Controls how sharp or blurred the reflection will be. A value of 1 (white if a map is used) gives completely "
    u"sharp refractions, while a value of 0 (black if a map is used) gives completely blurred reflections.\n\n"
    u"Glossiness is the inverse of the Roughness value used in some other applications.";
const char16_t* const ABSORPTION_TOOLTIP =
    u"Absorption is controlled by setting the \"color\" that an originally white ray will have after traveling the "
    u"specified \"distance\" in the medium. Lower distance values will make the effect stronger. Distance 0 is a "
    u"special value that will disable the effect completely.";
const char16_t* const GBUFFER_OVERRIDE_TOOLTIP =
    u"If set to anything other than -1, this value overrides the 3ds Max gbuffer property. This allows you to set "
    u"values outside of the 0-15 range permitted in the 3ds Max property.";
const char16_t* const DISPLACE_MINIMUM_TOOLTIP =
    u"Displacement distance applied to areas with black (0.0) texture. Measured in world-space units.";
const char16_t* const DISPLACE_WATER_LEVEL_TOOLTIP =
    u"Displacement cutoff threshold.\n\nAny microtriangles with displacement texture value below this level are "
    u"removed.";
const char16_t* const DISPLACE_MAXIMUM_TOOLTIP = u"Strength of the displacement effect. It is the world-space "
                                                 u"displacement distance applied to areas with white (1.0) texture.";

} // namespace Tulmar::Vantor
