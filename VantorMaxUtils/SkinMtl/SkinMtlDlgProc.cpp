/*
 * Supplies the parts of the skin material's rollout procedures that differ by rollout: which
 * tooltips are set and whether the water-level spinner is enabled. Both methods branch on the
 * rollout id given at construction, so one class serves the three static procedures. The tooltip
 * tables are keyed by parameter id and hold constant text.
 */
#include "VantorMaxUtils/SkinMtl/SkinMtlDlgProc.h"

#include "VantorMaxUtils/Mtl/MtlTooltips.h"

namespace Tulmar::Vantor {

namespace {

using namespace SkinMtlParam;

// Must equal the spinner id bound to displaceWaterLevel in SkinMtlBlock.cpp. If one changes alone,
// onPaint switches the wrong control or none.
constexpr int BASIC_WATER_LEVEL_SPINNER = 6796;

// The three scattering layers share this text and the two after it, so the wording must not name a
// particular layer.
const char16_t* const SSS_COLOR_TIP = u"Defines the scatter color of subsurface scattering, i.e. the color that can be "
                                      u"observed in the shadowed parts of the material.";
const char16_t* const SSS_RADIUS_TIP = u"Defines the subsurface scattering radius, i.e. how far the color will scatter "
                                       u"from a place that was hit by a light beam.";
const char16_t* const SSS_WEIGHT_TIP =
    u"Defines how much this subsurface layer affects the material. A value of 1 means that the color scattering "
    u"defined by this layer will be fully applied, while a value of 0 means the layer is not used at all.";

// Rows are matched by parameter id, so they need not follow the block's order. Parameters without
// a row, such as opacityColor and displaceWaterLevelOn, get no tooltip from here.
const ParamTooltip BASIC_TIPS[] = {
    {skinLevel, LEVEL_TOOLTIP},
    {opacityLevel, LEVEL_TOOLTIP},
    {reflection1Level, LEVEL_TOOLTIP},
    {reflection2Level, LEVEL_TOOLTIP},
    {skinColor, u"Specifies the color of the skin on lit parts of a surface."},
    {sssAmount, u"Controls how much the skin will be defined by subsurface scattering as opposed to the diffuse "
                u"component. A value of 0 results in no subsurface scattering, while a value of 1 results in full "
                u"subsurface scattering and no diffuse component."},
    {sssRadiusScale, u"Controls the size of the subsurface scattering of all layers. Works as a multiplier of each "
                     u"layer radius."},
    {sss1Color, SSS_COLOR_TIP},
    {sss2Color, SSS_COLOR_TIP},
    {sss3Color, SSS_COLOR_TIP},
    {sss1Radius, SSS_RADIUS_TIP},
    {sss2Radius, SSS_RADIUS_TIP},
    {sss3Radius, SSS_RADIUS_TIP},
    {sss1Weight, SSS_WEIGHT_TIP},
    {sss2Weight, SSS_WEIGHT_TIP},
    {sss3Weight, SSS_WEIGHT_TIP},
    {reflection1Ior, FRESNEL_IOR_TOOLTIP},
    {reflection2Ior, FRESNEL_IOR_TOOLTIP},
    {reflection1Glossiness, REFLECT_GLOSSINESS_TOOLTIP},
    {reflection2Glossiness, REFLECT_GLOSSINESS_TOOLTIP},
    {displaceMinimum, DISPLACE_MINIMUM_TOOLTIP},
    {displaceWaterLevel, DISPLACE_WATER_LEVEL_TOOLTIP},
    {displaceMaximum, DISPLACE_MAXIMUM_TOOLTIP},
};

// One row for each of the nineteen map amounts. Displacement is absent because its slot has no
// amount parameter.
const ParamTooltip MAPS_TIPS[] = {
    {mapamountSkinColor, MAP_AMOUNT_TOOLTIP},
    {mapamountSssAmount, MAP_AMOUNT_TOOLTIP},
    {mapamountSss1Color, MAP_AMOUNT_TOOLTIP},
    {mapamountSss1Radius, MAP_AMOUNT_TOOLTIP},
    {mapamountSss1Weight, MAP_AMOUNT_TOOLTIP},
    {mapamountSss2Color, MAP_AMOUNT_TOOLTIP},
    {mapamountSss2Radius, MAP_AMOUNT_TOOLTIP},
    {mapamountSss2Weight, MAP_AMOUNT_TOOLTIP},
    {mapamountSss3Color, MAP_AMOUNT_TOOLTIP},
    {mapamountSss3Radius, MAP_AMOUNT_TOOLTIP},
    {mapamountSss3Weight, MAP_AMOUNT_TOOLTIP},
    {mapamountReflection1Color, MAP_AMOUNT_TOOLTIP},
    {mapamountReflection1Glossiness, MAP_AMOUNT_TOOLTIP},
    {mapamountReflection1Ior, MAP_AMOUNT_TOOLTIP},
    {mapamountReflection2Color, MAP_AMOUNT_TOOLTIP},
    {mapamountReflection2Glossiness, MAP_AMOUNT_TOOLTIP},
    {mapamountReflection2Ior, MAP_AMOUNT_TOOLTIP},
    {mapamountOpacityColor, MAP_AMOUNT_TOOLTIP},
    {mapamountBump, MAP_AMOUNT_TOOLTIP},
};

// Covers both parameters that the block binds to the advanced rollout; another one added there
// needs its own row.
const ParamTooltip ADVANCED_TIPS[] = {
    {gBufferOverride, GBUFFER_OVERRIDE_TOOLTIP},
    {sssMode, u"Switches between different SSS models. 'Diffusion' is simpler, faster model, while 'Directional' is "
              u"more complex, slower, and more realistic model recommended for human skin."},
};

} // namespace

// Runs on painting and reads the switch at the time being painted, so an animated switch changes
// the spinner from frame to frame. Without a block the control stays as it was.
void SkinMtlDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    // Only the spinner follows the switch: the edit box keeps its state.
    if (pb && mapId() == SKIN_MTL_ROLLOUT_BASIC) {
        setControlEnabled(BASIC_WATER_LEVEL_SPINNER, pb->GetInt(displaceWaterLevelOn, t) != 0);
    }
}

// An id other than the three rollouts falls through to the default and sets no tooltips, so a new
// rollout needs both a table and a case.
void SkinMtlDlgProc::initTooltips(IParamMap2*) {
    switch (mapId()) {
    case SKIN_MTL_ROLLOUT_BASIC:
        setTooltips(*this, BASIC_TIPS);
        break;
    case SKIN_MTL_ROLLOUT_MAPS:
        setTooltips(*this, MAPS_TIPS);
        break;
    case SKIN_MTL_ROLLOUT_ADVANCED:
        setTooltips(*this, ADVANCED_TIPS);
        break;
    default:
        break;
    }
}

} // namespace Tulmar::Vantor
