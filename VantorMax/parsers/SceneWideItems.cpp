#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/parsers/DefaultLight.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/ParserSettings.h"

namespace Tulmar::Vantor {

void SceneParser::exportSceneWideItems() {
    IScene& target = scene();
    const IMaxSettings& settings = mParams.getSettings();
    target.clearUnownedLightShaders();
    if (inMaterialEditor() && !readParserSetting(settings, RenderHandlingId::MTL_EDITOR_CUSTOM, false, 0).asBool()) {
        exportDefaultLights();
    }
    Mtl* const volume = readParserSetting(settings, RenderHandlingId::GLOBAL_VOLUME_MTL_USE, false).asBool()
                            ? getMtlParam(settings, RenderHandlingId::PARAM_GLOBAL_VOLUME_MTL)
                            : nullptr;
    // Every ray sees the global medium.
    target.setGlobalVolumeMaterial(
        volume != nullptr
            ? MaterialFactory(mParams, *mapConverter()).convertMaterial(volume, RayVisibility(), nullptr, NONE)
            : nullptr);
}

void SceneParser::exportDefaultLights() {
    IScene& target = scene();
    for (::DefaultLight* light : mParams.defaultLights) {
        if (light == nullptr) {
            continue;
        }
        const f32 k = light->ls.intens;
        const Point3 position = light->tm.GetTrans();
        target.addUnownedLightShader(makeShared<DefaultLight>(
            Pos(position.x, position.y, position.z),
            maxLightColour(k * light->ls.color.r, k * light->ls.color.g, k * light->ls.color.b)));
    }
}

} // namespace Tulmar::Vantor
