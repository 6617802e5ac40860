/*
 * Traces a pick back to its scene node and writes a picked distance into the camera as its focus.
 * Both tasks use a weak reference to a node handle, which resolveRenderReference turns into a
 * node, or into null once the reference has expired. The SceneLookup methods convert the pick
 * result and pass it on with the reference they hold.
 */
#include "VantorMax/parsers/SceneLookups.h"

#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/CameraMod/CameraModParams.h"

namespace Tulmar::Vantor {

INode* resolveRenderReference(const WeakPtr<u64>& render) {
    const SharedPtr<u64> handle = render.lock();
    // A handle that now belongs to something other than a node also ends as null, through the
    // cast.
    return handle ? dynamic_cast<INode*>(Animatable::GetAnimByHandle(AnimHandle(*handle))) : nullptr;
}

PickLookup findPickedNode(const WeakPtr<u64>& render, const PickRecord& pick) {
    PickLookup result;
    // The element index is reported only while the render reference resolves, whether or not the
    // node is found below.
    if (pick.elementIndex && resolveRenderReference(render) != nullptr) {
        result.elementIndex = pick.elementIndex;
    }
    if (pick.node == nullptr) {
        result.error = u"No object associated with this geometry";
        return result;
    }
    // The recorded node may have been deleted since: it is only compared, never followed.
    result.error = u"Object is missing";
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* node, i32) {
            if (node != pick.node) {
                return true;
            }
            // A match clears the error set before the walk and ends the walk; without a match that
            // error stands.
            result.node = node;
            result.error = String();
            return false;
        },
        0);
    return result;
}

void setCameraFocusFromPick(const WeakPtr<u64>& render, const f32 distance) {
    INode* const node = resolveRenderReference(render);
    if (node == nullptr) {
        return;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    const Stack<Modifier*> modifiers = findModifiers(node, VANTOR_CAMERA_MOD_CLASS_ID);
    IParamBlock2* const modifierBlock = modifiers.empty() ? nullptr : modifiers[0]->GetParamBlock(0);
    // The first camera modifier goes before the camera's own settings, but only while its focus
    // override is on.
    if (modifierBlock != nullptr && modifierBlock->GetInt(CAMMOD_USE_OVERRIDE_FOCUS, t) != 0) {
        modifierBlock->SetValue(CAMMOD_OVERRIDE_FOCUS_DISTANCE, 0, distance);
        return;
    }
    CameraObject* const camera =
        resolveScriptedCamera(dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj));
    if (camera == nullptr) {
        return;
    }
    // The parameter ids below have their meaning only for this camera class, so other cameras get
    // no block and fall through to the target distance.
    IParamBlock2* const ownBlock = pluginClassCast<Camera>(camera) != nullptr ? camera->GetParamBlock(0) : nullptr;
    if (ownBlock != nullptr && ownBlock->GetInt(CAM_OVERRIDE_FOCUS_DISTANCE, t) != 0) {
        ownBlock->SetValue(CAM_DOF_OVERRIDE_SOURCE, 0, 0);
        ownBlock->SetValue(CAM_DOF_OVERRIDE_FOCUS_DISTANCE, 0, distance);
        return;
    }
    // The last resort for a camera without an active override; only this path redraws the views
    // here.
    camera->SetTDist(t, distance);
    GetCOREInterface()->RedrawViews(t);
}

PickedNode SceneLookup::findPickedNode(const PickObjectResult& pick) {
    PickRecord record;
    record.node = pick.hit ? pick.node.get<INode>() : nullptr;
    // A negative index means no instance and leaves the element index empty; 0 is a valid
    // instance.
    if (pick.instanceIndex >= 0) {
        record.elementIndex = pick.instanceIndex;
    }
    // The qualified name is needed because the member function of the same name hides the free
    // one.
    const PickLookup found = Tulmar::Vantor::findPickedNode(mRender, record);
    return PickedNode{found.node, found.error, pick.distance};
}

void SceneLookup::setCameraFocusFromPick(const f32 distance, const PickObjectResult&) {
    Tulmar::Vantor::setCameraFocusFromPick(mRender, distance);
}

SharedPtr<ISceneLookup> getSceneLookup(VantorMax& renderer) {
    return renderer.getSceneLookup();
}

} // namespace Tulmar::Vantor
