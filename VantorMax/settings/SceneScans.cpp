/*
 * Walks the open 3ds Max scene to learn which features it uses, to gather nodes by material and to
 * rescale modifier sizes. A walk's callback returns true to go on and false to stop, and
 * enumerateNodeTree reports whether the walk ran to its end. The two yes/no scans therefore stop
 * at their first hit and negate that result, while the other two walk the whole tree.
 */
#include "VantorMax/settings/SceneScans.h"

#include "VantorMax/core/RendererServices.h"

#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxUtils/Camera/Camera.h"

#include <set>

namespace Tulmar::Vantor {

namespace {

// The camera modifier's bloom-and-glare switches and the displacement modifier's sizes.
constexpr ParamID CAMERA_MOD_BLOOM_GLARE_OVERRIDE = 259;
constexpr ParamID CAMERA_MOD_BLOOM_GLARE_ENABLED = 268;
constexpr ParamID DISPLACEMENT_SCREEN_SIZE = 108;
constexpr ParamID DISPLACEMENT_WORLD_SIZE = 109;
constexpr f32 LEGACY_DISPLACEMENT_SCALE = 0.6666667f;

TimeValue sliderTime() {
    return GetCOREInterface()->GetTime();
}

// A camera of the renderer's own class settles the answer by itself: modifiers on such a node are
// not looked at. For other nodes both switches must be on, and a modifier without a parameter
// block counts as off.
bool nodeUsesBloomGlare(INode* const node, const TimeValue t) {
    ::Object* const base = findBaseObject(node, t);
    if (Camera* const camera = pluginClassCast<Camera>(base)) {
        return camera->isBloomGlareOverridden(t);
    }
    const Stack<Modifier*> modifiers = findModifiers(node, VANTOR_CAMERA_MOD_CLASS_ID);
    if (modifiers.empty()) {
        return false;
    }
    IParamBlock2* const block = nthParamBlock(modifiers[0], 0);
    return block != nullptr && block->GetInt(CAMERA_MOD_BLOOM_GLARE_OVERRIDE, 0) != 0 &&
           block->GetInt(CAMERA_MOD_BLOOM_GLARE_ENABLED, 0) != 0;
}

/// Whether the node's material tree holds a material that passes `test`.
template <typename Test> bool materialTreeHas(INode* const node, const Test& test) {
    // Each visit overwrites the flag, so the walk has to stop at the first hit; going on would let
    // a later material that fails the test erase it.
    bool found = false;
    visitMtlTree(node->GetMtl(), [&](Mtl* const mtl) {
        found = test(mtl);
        return !found;
    });
    return found;
}

} // namespace

bool sceneUsesBloomGlare() {
    const TimeValue t = sliderTime();
    return !enumerateNodeTree(
        GetCOREInterface()->GetRootNode(), [t](INode* node, i32) { return !nodeUsesBloomGlare(node, t); },
        WALK_XREF_SCENES);
}

bool sceneUsesDisplacement() {
    if (!GetCOREInterface()->GetRendDisplacement()) {
        return false;
    }
    const TimeValue t = sliderTime();
    const auto uses = [t](INode* const node) {
        return materialTreeHas(node, [t](Mtl* mtl) { return hasDisplacementMap(mtl, t); }) ||
               !findModifiers(node, VANTOR_DISPLACEMENT_MOD_CLASS_ID).empty();
    };
    return !enumerateNodeTree(
        GetCOREInterface()->GetRootNode(), [&](INode* node, i32) { return !uses(node); }, 0);
}

void scaleDisplacementModifiers() {
    std::set<Modifier*> adjusted;
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* node, i32) {
            for (Modifier* const modifier : findModifiers(node, VANTOR_DISPLACEMENT_MOD_CLASS_ID)) {
                IParamBlock2* const block = nthParamBlock(modifier, 0);
                // An instanced modifier turns up on several nodes. Without the set, a size of 3
                // shared by two nodes would shrink to 2 and then to 1.33. The set lasts for one
                // call, so a second call scales everything again.
                if (block == nullptr || !adjusted.insert(modifier).second) {
                    continue;
                }
                for (const ParamID id : {DISPLACEMENT_SCREEN_SIZE, DISPLACEMENT_WORLD_SIZE}) {
                    block->SetValue(id, 0, block->GetFloat(id, 0) * LEGACY_DISPLACEMENT_SCALE);
                }
            }
            return true;
        },
        0);
}

Stack<INode*> findPortalNodes() {
    Stack<INode*> nodes;
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* node, i32) {
            if (materialTreeHas(node, [](Mtl* mtl) { return mtl->ClassID() == VANTOR_PORTAL_MTL_CLASS_ID; })) {
                nodes.push(node);
            }
            return true;
        },
        WALK_XREF_SCENES);
    return nodes;
}

} // namespace Tulmar::Vantor
