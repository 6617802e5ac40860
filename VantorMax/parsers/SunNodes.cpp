/*
 * Exports sun objects to the render core and works out the turbidity they use.
 * installSunConversion enters parseSun in the dispatcher table; parseSun builds the sun data under
 * the parser lock, asking findSunTurbidity for the sky's value, and then adds the sun to the
 * registry and the scene.
 */
#include "VantorMax/parsers/SunNodes.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/LightNodes.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/SkyTex/SkyTex.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "iparamb2.h"

namespace Tulmar::Vantor {

namespace {

// Read by number from parameter block 0 of the sky map, so it has to match the id used there.
constexpr ParamID SKY_TURBIDITY = 101;

} // namespace

// Takes no lock itself; parseSun calls it while holding the parser lock.
float findSunTurbidity(SceneParser& parser, SunObject& sun) {
    const TimeValue t = parser.params().time;
    IParamBlock2* const block = parser.params().getSettings().getParamBlock();
    SkyTex* chosen = nullptr;
    if (block != nullptr && hasParameter(block, BackgroundParams::SOURCE)) {
        for (const BackgroundSource& source : readRendererBackground(block, t)) {
            SkyTex* const sky = findSkyTex(source.map);
            if (sky == nullptr) {
                continue;
            }
            // A sky linked to this sun wins at once, even over an earlier fallback. With skies A
            // and B where just B is linked, A is chosen first, then B replaces it and ends the
            // search.
            if (sky->getSun(t).second == &sun) {
                chosen = sky;
                break;
            }
            if (chosen == nullptr) {
                chosen = sky;
            }
        }
    }
    return chosen != nullptr ? chosen->GetParamBlock(0)->GetFloat(SKY_TURBIDITY, t) : Sun().get(Sun().turbidity);
}

void parseSun(SceneParser& parser, ParsedNode& entry) {
    INode* const node = entry.node;
    const TimeValue t = parser.params().time;
    // Declared outside the locked block so that the data outlives the lock and the registry and
    // scene are updated after its release.
    Optional<Sun> data;
    {
        LockGuard guard(parser.parserLock());
        SunObject* const sun = pluginClassCast<SunObject>(findBaseObject(node, t));
        if (sun == nullptr) {
            return;
        }
        data = sun->makeSunData(node, t, findSunTurbidity(parser, *sun));
    }
    if (!data) {
        return;
    }
    const AnimHandle handle = Animatable::GetHandleByAnim(node);
    parser.registry().addSunNode(handle, node);
    parser.scene().addSun(*data, OpaqueHandle::of(node));
    // The removable entry repeats the data and node handle given to addSun, so it describes the
    // same sun.
    parser.registry().setRemovableSun(handle, IScene::SunEntry{*data, OpaqueHandle::of(node)});
}

void installSunConversion(NodeConversions& conversions) {
    conversions[NodeKind::SUN] = [](SceneParser& parser, ParsedNode& entry, ::Object*) { parseSun(parser, entry); };
}

} // namespace Tulmar::Vantor
