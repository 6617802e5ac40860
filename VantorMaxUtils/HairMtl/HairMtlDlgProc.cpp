/*
 * Supplies the tooltips of the hair material's two rollouts. One class serves both, with one
 * static instance per rollout, so the map id given at construction decides which table an instance
 * uses. The tables pair a parameter id with its text and are handed to setTooltips, which works on
 * the calling procedure. Texts shared with other materials, such as those for levels and map
 * amounts, come in as named constants, while those particular to hair are written out here. The
 * rest of the dialog's behaviour, including the small map buttons, is left to the base class.
 */
#include "VantorMaxUtils/HairMtl/HairMtlDlgProc.h"

#include "VantorMaxUtils/Mtl/MtlTooltips.h"

namespace Tulmar::Vantor {

namespace {

using namespace HairMtlParam;

// Has one row for each of the twenty parameters that the block places in "Basic options" with a
// value control. Nothing ties the two lists together at compile time, so a parameter added to that
// rollout shows no tooltip until it gets a row here. Some texts quote values that the block also
// sets, such as the IOR of 1.55 and the 0 to 1 scale of melanin; when a default or range changes
// there, the wording has to follow. A "\n\n" starts a new paragraph within a tooltip.
const ParamTooltip BASIC_TIPS[] = {
    {levelTint, LEVEL_TOOLTIP},
    {levelDiffuse, LEVEL_TOOLTIP},
    {levelOpacity, LEVEL_TOOLTIP},
    {colorTint,
     u"Controls the absorption inside hair fibers. Setting this value to black will lead to total absorption within "
     u"the hair and hence black hair with only reflection.\n\nThis value is not used on its own, it only tints the "
     u"color calculated from (pheo)melanin. For natural human hair color, it is recommended to leave the tint at "
     u"white, where it does not modify the color calculated from (pheo)melanin. It can, however, be used to simulate "
     u"hair dyes, textile fibers, ..."},
    {melanin, u"Controls the absorption inside hair fibers by setting the total amount of melanin pigment in hair. "
              u"This sets the overall color of hair. A value of 0 (no pigment) leads to white hair, while value of 1 "
              u"leads to completely black hair. The values between them give physically plausible human hair "
              u"color."},
    {pheomelanin, u"Controls the relative amount of reddish pheomelanin pigment among the hair pigments and hence the "
                  u"hair redness. Value of 0 leads to 100% of eumelanin (brown pigment) and value of 1 leads to 100% "
                  u"of pheomelanin (reddish pigment causing ginger coloration)."},
    {randomizeMelanin, u"Controls the randomization of pigment amount between different hair strands. 0 means no "
                       u"randomization, 1 means completely random amount of hair pigment for each hair strand."},
    {colorlessSpecular, u"Color tint of the primary (colorless) reflection on the hair fibers. For physically "
                        u"plausible results, it is recommended to keep this value as pure white."},
    {coloredSpecular, u"Color tint of the secondary (colored) reflection on the hair fibers. For physically plausible "
                      u"results, it is recommended to keep this value as pure white."},
    {transmission, u"Colors the light transmission through the hair fibers. For physically plausible results, it is "
                   u"recommended to keep this value as pure white."},
    {glossiness, u"Controls the glossiness of hair in the direction of the hair length. Value of 0 leads to very "
                 u"rough/diffuse hair, while value of 1 leads to the shiniest hair."},
    {softness, u"Controls the overall softness of hair by changing the hair roughness along the hair width. Value of 0 "
               u"leads to the roughest hair (high glossiness along the hair width), while value of 1 leads to the "
               u"softest hair."},
    {colorlessGlossiness, u"Multiplier of glossiness parameter for the primary (colorless) reflection lobe. "
                          u"Increasing the value will lead to sharper primary (colorless) reflection lobe compared to "
                          u"other lobes (colored reflection, transmission)."},
    {ior, u"Controls the index of refraction on hair surface. Value of 1.55 is recommended for physically plausible "
          u"results. Inreasing the value will lead to more reflection on the hair."},
    {highlightShift, u"Shifts the highlights on hair by changing the angle of scales on the hair fiber. Value of 0 "
                     u"will lead to identical position of colorless and colored reflection highlights, increasing the "
                     u"value separates the highlights more by moving the colored reflection highlight."},
    {glintStrength, u"Controls the strength of random glints (i.e. caustics caused by internal reflection within "
                    u"elliptical hair fibers). This effect makes random strands stand out from the rest, creating "
                    u"appearance of damaged hair.\n\nValue of 0 results in no random glints, value of 1 leads to the "
                    u"most apparent random glints. Increasing the glints strength leads to overall decrease in colored "
                    u"reflection."},
    {colorDiffuse, u"Adds a diffuse component to the hair. Clean hair does not have this component in reality, so it "
                   u"should be used only in very special cases (dirt in hair, non-hair objects, ...)."},
    {colorOpacity, u"Controls the opacity of hair. Value of 0 leads to completely transparent hair, value of 1 leads "
                   u"to opaque hair.\n\nWARNING: Setting the opacity value to anything else than 1 leads to "
                   u"significant drop in performance."},
    {gBufferOverride, GBUFFER_OVERRIDE_TOOLTIP},
    {giSimplification, u"When set to nonzero values, less precise global illumination is computed for this hair "
                       u"material. This leads to significantly less noise, but also more unrealistic result."},
};

// Has one row for each of the fifteen map slots, all with the same text on the amount parameter;
// the map buttons and switches get no tooltip from here. Rows are found by parameter id rather
// than by sub-map number, which is why bump can stand last although it is number 8 in the slot
// table. The array takes its size from its rows, so leaving out a new slot would still compile.
const ParamTooltip MAPS_TIPS[] = {
    {mapamountTint, MAP_AMOUNT_TOOLTIP},
    {mapamountDiffuse, MAP_AMOUNT_TOOLTIP},
    {mapamountOpacity, MAP_AMOUNT_TOOLTIP},
    {mapamountIor, MAP_AMOUNT_TOOLTIP},
    {mapamountGlossiness, MAP_AMOUNT_TOOLTIP},
    {mapamountSoftness, MAP_AMOUNT_TOOLTIP},
    {mapamountColorlessGlossiness, MAP_AMOUNT_TOOLTIP},
    {mapamountHighlightShift, MAP_AMOUNT_TOOLTIP},
    {mapamountMelanin, MAP_AMOUNT_TOOLTIP},
    {mapamountPheomelanin, MAP_AMOUNT_TOOLTIP},
    {mapamountColorlessSpecular, MAP_AMOUNT_TOOLTIP},
    {mapamountColoredSpecular, MAP_AMOUNT_TOOLTIP},
    {mapamountTransmission, MAP_AMOUNT_TOOLTIP},
    {mapamountGlintStrength, MAP_AMOUNT_TOOLTIP},
    {mapamountBump, MAP_AMOUNT_TOOLTIP},
};

} // namespace

// The map argument is not needed, because the procedure already knows its rollout from its own id.
// Any id other than these two leaves the rollout without tooltips and reports nothing, so a third
// rollout needs a branch of its own.
void HairMtlDlgProc::initTooltips(IParamMap2*) {
    if (mapId() == HAIR_MTL_ROLLOUT_BASIC) {
        setTooltips(*this, BASIC_TIPS);
    } else if (mapId() == HAIR_MTL_ROLLOUT_MAPS) {
        setTooltips(*this, MAPS_TIPS);
    }
}

} // namespace Tulmar::Vantor
