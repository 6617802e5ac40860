/*
 * Keeps the shadow-catcher rollout in step with its parameters: onPaint reads the block and
 * enables, greys out or hides controls to match, while the tooltips come from a table keyed by
 * parameter id. It changes only the controls and writes nothing to the block.
 */
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtlDlgProc.h"

#include "VantorMaxUtils/Mtl/MtlTooltips.h"
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"

namespace Tulmar::Vantor {

namespace {

using namespace ShadowCatcherMtlParam;

// Apart from the label, these ids repeat the ones the block binds to its parameters, so a control
// renumbered there has to be renumbered here too.
constexpr int OFFSCREEN_MAP_BUTTON = 5520;
constexpr int OFFSCREEN_COLOR_SWATCH = 5900;
constexpr int OFFSCREEN_COLOR_LABEL = 6364;
constexpr int USE_ENVIRO_OFFSCREEN = 5355;
constexpr int PRESERVE_ASPECT_RATIO = 5762;
constexpr int LEGACY_ENABLE = 6252;

const char16_t* const BACKPLATE_TIP = u"The back plate for compositing - a real world photo.";
const char16_t* const OFFSCREEN_TIP = u"Use this map for off-view rays when using simple backplate.";

// Tooltips are looked up by parameter, not by control. The backplate's colour and map share one
// text, as do the off-screen colour and map.
const ParamTooltip TIPS[] = {
    {backplateColor, BACKPLATE_TIP},
    {backplateTexmap, BACKPLATE_TIP},
    {shadowAmount, u"How much light is bounced off the shadow catcher onto other objects (a relative value). "
                   u"Increasing the value will force less light bouncing, therefore making shadows darker."},
    {reflectIor, FRESNEL_IOR_TOOLTIP},
    {alphaMode, u"How the shadow catcher is displayed in the alpha channel. Note that using the option \"For "
                u"compositing\" also makes the shadow catcher black for direct rays, which is required for correct "
                u"workflow."},
    {ofscreenMap, OFFSCREEN_TIP},
    {offscreenColor, OFFSCREEN_TIP},
    {projectionMode, u"How to handle projection for secondary (reflected) rays that hit the material. This generally "
                     u"needs to be set to correspond with the backplate projection (simple backplate or 360\u00b0 "
                     u"enviro map) to get correct reflections of the shadow catcher on scene objects."},
    {useEnviroOffscreen, u"Use scene environment for off-view rays when using simple backplate."},
    {projectReflectionMaps, u"When enabled, all maps use the camera projection specified by \"Projection mode\" "
                            u"above. When disabled, only the Enviro/Backplate slot uses it and others are not "
                            u"projected."},
};

} // namespace

void ShadowCatcherMtlDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    // Without a block there are no values to go by, so the controls keep their present state.
    if (!pb) {
        return;
    }
    const bool screenProjection = pb->GetInt(projectionMode, t) == 0;
    // With projection mode 0 and the environment option off, the map, swatch and label are
    // enabled. Turning the option on greys them out but leaves its checkbox usable; modes 1 and 2
    // grey out the checkbox as well.
    const bool offscreen = screenProjection && pb->GetInt(useEnviroOffscreen, t) == 0;
    for (const int id : {OFFSCREEN_MAP_BUTTON, OFFSCREEN_COLOR_SWATCH, OFFSCREEN_COLOR_LABEL}) {
        setControlEnabled(id, offscreen);
    }
    setControlEnabled(USE_ENVIRO_OFFSCREEN, screenProjection);
    setControlVisible(PRESERVE_ASPECT_RATIO, false);
    // Visibility follows legacyReflect rather than the switch's own value, so a user who turns the
    // switch off can still see it and turn it on again.
    setControlVisible(LEGACY_ENABLE, pb->GetInt(legacyReflect, t) != 0);
}

void ShadowCatcherMtlDlgProc::initTooltips(IParamMap2*) {
    setTooltips(*this, TIPS);
}

} // namespace Tulmar::Vantor
