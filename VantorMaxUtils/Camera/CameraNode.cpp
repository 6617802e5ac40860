// How the camera keeps track of its node: a weak watcher, pointed at the node when the node is added, loaded or
// first asked for.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraNode.h"

#include "VantorMaxShared/LaterByHandle.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Common/ScopeExit.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Packs the colour with red in the lowest byte, as COLORREF does. Components are expected in 0 to
// 1: (1, 0.5, 0) gives 255, 128 and 0, so 0x0080FF.
DWORD wireColor(const std::array<float, 3>& rgb) {
    const auto channel = [](const float value) { return DWORD(std::lround(value * 255.f)) & 0xff; };
    return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

/// Set while a watcher makes its camera notify: the camera's own messages may reach a watcher again.
bool watcherNotifying = false;

} // namespace

RefResult CameraRefTarget::NotifyRefChanged(const Interval& interval, RefTargetHandle target, PartID& part,
                                            const RefMessage message, const BOOL propagate) {
    auto* const node = dynamic_cast<INode*>(GetRef());
    // Only a message about the transform alone passes, and only for a node with a target. The flag
    // stops the recursion that would start if the camera's own notification came back to a
    // watcher.
    if (message == REFMSG_CHANGE && part == PART_TM && !watcherNotifying && node != nullptr &&
        node->GetTarget() != nullptr) {
        const TimeValue now = GetCOREInterface()->GetTime();
        if (auto* const camera = dynamic_cast<Camera*>(node->EvalWorldState(now).obj)) {
            watcherNotifying = true;
            // Keeps anything that reacts to the notification from setting keys while Auto Key is
            // on; the scope exit undoes this and the flag on every way out.
            SuspendAnimate();
            const ScopeExit done([] {
                ResumeAnimate();
                watcherNotifying = false;
            });
            Interval instant(now, now);
            camera->ForceNotify(instant);
        }
    }
    // The base class gets every message, also the ones handled above, since it has to learn when
    // the watched node goes away.
    return SingleWeakRefMaker::NotifyRefChanged(interval, target, part, message, propagate);
}

void Camera::ForceNotify(Interval& i) {
    NotifyDependents(i, PART_ALL, REFMSG_CHANGE);
}

// A new watcher replaces the old one, so a camera watches one node at a time, even when several
// nodes share it.
void Camera::watchNode(INode* node) {
    mNodeWatcher = std::make_unique<CameraRefTarget>();
    mNodeWatcher->SetRef(node);
}

INode* Camera::watchedNode() const {
    return mNodeWatcher ? dynamic_cast<INode*>(mNodeWatcher->GetRef()) : nullptr;
}

// The scene is searched only while no living node is watched; the first node found is then
// watched, and later calls return at once. Null when no node uses the camera.
INode* Camera::getCameraNode() {
    if (INode* const watched = watchedNode()) {
        return watched;
    }
    const Stack<INode*> nodes = nodesOfBaseObject(this);
    if (nodes.empty()) {
        return nullptr;
    }
    watchNode(nodes[0]);
    return nodes[0];
}

void Camera::linkNode() {
    const Stack<INode*> nodes = nodesOfBaseObject(this);
    if (!nodes.empty()) {
        watchNode(nodes[0]);
        return;
    }
    // During loading the nodes may not refer to the camera yet, so the search is repeated later.
    // As watchNode replaces the watcher, the last node found stays.
    laterByHandle<Camera>(*this, [](Camera& camera) {
        for (INode* node : nodesOfBaseObject(&camera)) {
            camera.watchNode(node);
        }
    });
}

void Camera::nodeAdded(void* param, NotifyInfo* info) {
    auto* const camera = static_cast<Camera*>(param);
    auto* const node = static_cast<INode*>(info->callParam);
    // The notification arrives for every added node, so those that hold another object are left
    // out.
    if (node == nullptr || node->GetObjectRef() != camera) {
        return;
    }
    node->SetWireColor(wireColor(CAMERA_WIRE_COLOR));
    camera->watchNode(node);
    // In creation by mouse the callback makes the target itself; a targeted camera made in another
    // way, such as by script, gets it here.
    if (camera->mMouseCreated || camera->pblock->GetInt(CAM_TARGETED, GetCOREInterface()->GetTime()) == 0) {
        return;
    }
    camera->setTargetedRecorded(CAM_TARGET_DISTANCE, true);
}

} // namespace Tulmar::Vantor
