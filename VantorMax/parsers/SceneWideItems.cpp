#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/DefaultLight.h"
#include "VantorMax/parsers/ParserSettings.h"

namespace Tulmar::Vantor {

namespace {

/// "mtlEditor.custom": the material editor renders its own preview scene.
constexpr i32 MTL_EDITOR_CUSTOM = 160;

} // namespace

void SceneParser::exportSceneWideItems() {
    IScene& target = scene();
    target.clearUnownedLightShaders();
    if (!inMaterialEditor()) {
        return;
    }
    const IMaxSettings& settings = mParams.getSettings();
    if (readParserSetting(settings, MTL_EDITOR_CUSTOM, false, 0).asBool()) {
        return;
    }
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
