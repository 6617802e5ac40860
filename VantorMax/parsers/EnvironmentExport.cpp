/*
 * Turns one background entry into the scene's environment, replacing it per kind of ray where the
 * render settings ask for that. The entry is first converted to a colour with an optional map,
 * which fills every variant; the table of overrides is then walked, and each active row replaces
 * its own variant. A ray switcher is built around the variants only if a row did so. Settings,
 * render time, map converter and target scene are all taken from the parser.
 */
#include "VantorMax/parsers/EnvironmentExport.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/ParserSettings.h"
#include "VantorMax/parsers/SceneParser.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMaxShared/maps/RaySwitcherMap.h"

namespace Tulmar::Vantor {

namespace {

/// One background override: its switches, its texmap parameter, its colour and the variant it replaces.
struct Override {
    i32 enabled;
    i32 useTexmap;
    i32 texmapParam;
    i32 colour;
    // Cast to an integer to index the variants, so its value has to stay within the four entries.
    RaySwitcherMap::RayKind kind;
};

// In the order the variants are replaced: direct, reflected, refracted.
const Override OVERRIDES[] = {
    {RenderHandlingId::BG_OVERRIDE_DIRECT, RenderHandlingId::BG_TEXMAP_USE_DIRECT,
     RenderHandlingId::PARAM_BG_TEXMAP_DIRECT, SettingId::BG_COLOR_DIRECT, RaySwitcherMap::RayKind::DIRECT},
    {RenderHandlingId::BG_OVERRIDE_REFLECT, RenderHandlingId::BG_TEXMAP_USE_REFLECT,
     RenderHandlingId::PARAM_BG_TEXMAP_REFLECT, SettingId::BG_COLOR_REFLECT, RaySwitcherMap::RayKind::REFLECTED},
    {RenderHandlingId::BG_OVERRIDE_REFRACT, RenderHandlingId::BG_TEXMAP_USE_REFRACT,
     RenderHandlingId::PARAM_BG_TEXMAP_REFRACT, SettingId::BG_COLOR_REFRACT, RaySwitcherMap::RayKind::REFRACTED}};

/// The colour with its texmap converted by the parse's material factory (no map without a converter), enabled.
ColorOrMap toColorOrMap(SceneParser& parser, const Rgb& colour, Texmap* texmap) {
    TexmapToIMapConverter* const converter = parser.mapConverter();
    if (converter == nullptr) {
        return ColorOrMap(colour, nullptr, true);
    }
    return MaterialFactory(parser.params(), *converter).convertMaterialFor(nullptr, texmap, true, colour);
}

} // namespace

void exportEnvironment(SceneParser& parser, const BackgroundSource& entry, const i32 position) {
    IMaxSettings& settings = parser.params().getSettings();
    // Null when the settings are of another type. The overrides then have no maps, but their
    // switches and colours still apply.
    const auto* const store = dynamic_cast<const MaxSettings*>(&settings);
    const TimeValue t = parser.params().time;
    const ColorOrMap main =
        toColorOrMap(parser, Rgb(entry.color.r, entry.color.g, entry.color.b, entry.color.a), entry.map);

    // Ray kinds without an active override keep the entry's own background.
    RaySwitcherMap::Variants variants{main, main, main, main};
    bool switched = false;
    for (const Override& o : OVERRIDES) {
        Texmap* const texmap = readParserSetting(settings, o.useTexmap, false, 0).asBool() && store != nullptr
                                   ? store->getTexmapParam(o.texmapParam, 0)
                                   : nullptr;
        // An override that shows the entry's own map changes nothing.
        if (!readParserSetting(settings, o.enabled, false, t).asBool() || (texmap != nullptr && texmap == entry.map)) {
            // Without the null test, an override with no map would be skipped whenever the entry
            // has no map either, and its colour would be lost.
            continue;
        }
        const Rgb colour = readParserSetting(settings, o.colour, Property(Rgb(0.f, 0.f, 0.f, 1.f)), t).asRgb();
        variants[i32(o.kind)] = toColorOrMap(parser, colour, texmap);
        switched = true;
    }
    if (!switched) {
        parser.scene().setEnvironment(position, main);
        return;
    }
    const SharedPtr<RaySwitcherMap> switcher = makeShared<RaySwitcherMap>();
    switcher->setMaps(variants);
    parser.scene().setEnvironment(position, ColorOrMap(Rgb(0.f, 0.f, 0.f, 1.f), switcher, true));
}

} // namespace Tulmar::Vantor
