/*
 * Fills in the parts of the render scene that belong to no single node: the default lights, the
 * global volume material and the environment. exportSceneWideItems runs the steps in order and
 * ends with exportBackground. Both test for the material editor and its MTL_EDITOR_CUSTOM setting:
 * with that setting off, the editor gets the default lights and a constant background colour, and
 * the renderer's background entries are not read.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/DefaultLight.h"
#include "VantorMax/parsers/EnvironmentExport.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/ParserSettings.h"

#include "VantorMaxShared/ParamBlockHelpers.h"

namespace Tulmar::Vantor {

// The unowned lights are cleared before anything else because exportDefaultLights just adds to
// them; without the clearing, a repeated export would pile up copies of the same lights.
void SceneParser::exportSceneWideItems() {
    IScene& target = scene();
    const IMaxSettings& settings = mParams.getSettings();
    target.clearUnownedLightShaders();
    if (inMaterialEditor() && !readParserSetting(settings, RenderHandlingId::MTL_EDITOR_CUSTOM, false, 0).asBool()) {
        exportDefaultLights();
    }
    // The material parameter is looked up only when its use switch is on. In the other case null
    // is still passed on below, so a volume set by an earlier export does not linger.
    Mtl* const volume = readParserSetting(settings, RenderHandlingId::GLOBAL_VOLUME_MTL_USE, false).asBool()
                            ? getMtlParam(settings, RenderHandlingId::PARAM_GLOBAL_VOLUME_MTL)
                            : nullptr;
    // Every ray sees the global medium.
    target.setGlobalVolumeMaterial(
        volume != nullptr
            ? MaterialFactory(mParams, *mapConverter()).convertMaterial(volume, RayVisibility(), nullptr, NONE)
            : nullptr);
    exportBackground();
}

void SceneParser::exportBackground() {
    IScene& target = scene();
    const IMaxSettings& settings = mParams.getSettings();
    // The material editor leaves this method here in both cases. With the custom setting on, the
    // environment is not touched at all.
    if (inMaterialEditor()) {
        if (!readParserSetting(settings, RenderHandlingId::MTL_EDITOR_CUSTOM, false, 0).asBool()) {
            target.setEnvironment(
                -1, ColorOrMap(
                        readParserSetting(settings, SettingId::BG_COLOR, Property(Rgb(0.f, 0.f, 0.f, 1.f))).asRgb()));
        }
        return;
    }
    // The checks have to come before clearEnvironment. An interactive update whose references
    // report no changed maps returns early and keeps its present environment; if it were cleared
    // first, nothing would fill it again.
    IParamBlock2* const block = settings.getParamBlock();
    // A settings block without the background parameters (a store set up by hand) has no environment entries.
    if (block == nullptr || !hasParameter(block, BackgroundParams::SOURCE) ||
        (interactive() && mReferences != nullptr && !mReferences->mapsChanged)) {
        return;
    }
    target.clearEnvironment();
    const Stack<BackgroundSource> entries = readRendererBackground(block, time());
    for (i32 i = 0; i < entries.size(); ++i) {
        // The first entry is the main environment, slot -1; the others follow from slot 0.
        exportEnvironment(*this, entries[i], i - 1);
    }
}

void SceneParser::exportDefaultLights() {
    IScene& target = scene();
    for (::DefaultLight* light : mParams.defaultLights) {
        if (light == nullptr) {
            continue;
        }
        // The intensity is multiplied into the colour: an intensity of 0.5 with a red of 0.8 hands
        // 0.4 to maxLightColour.
        const f32 k = light->ls.intens;
        const Point3 position = light->tm.GetTrans();
        target.addUnownedLightShader(makeShared<DefaultLight>(
            Pos(position.x, position.y, position.z),
            maxLightColour(k * light->ls.color.r, k * light->ls.color.g, k * light->ls.color.b)));
    }
}

} // namespace Tulmar::Vantor
