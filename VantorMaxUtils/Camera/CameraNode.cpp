// How the camera keeps track of its node: a weak watcher, pointed at the node when the node is added, loaded or
// first asked for.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraNode.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "tulmar/thread/MainThread.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

DWORD wireColor(const std::array<float, 3>& rgb) {
    const auto channel = [](const float value) { return DWORD(std::lround(value * 255.f)) & 0xff; };
    return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

/// Runs `job` with the camera of `handle` on a later main-thread pump; nothing when the camera is gone by then.
void laterWithCamera(Camera& camera, Function<void(Camera&)> job) {
    const AnimHandle handle = Animatable::GetHandleByAnim(&camera);
    executeInMainThread(
        [handle, job = std::move(job)] {
            if (auto* const alive = dynamic_cast<Camera*>(Animatable::GetAnimByHandle(handle))) {
                job(*alive);
            }
        },
        MAIN_THREAD_QUEUED);
}

} // namespace

void Camera::watchNode(INode* node) {
    mNodeWatcher = std::make_unique<CameraRefTarget>();
    mNodeWatcher->SetRef(node);
}

INode* Camera::watchedNode() const {
    return mNodeWatcher ? dynamic_cast<INode*>(mNodeWatcher->GetRef()) : nullptr;
}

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
    laterWithCamera(*this, [](Camera& camera) {
        for (INode* node : nodesOfBaseObject(&camera)) {
            camera.watchNode(node);
        }
    });
}

void Camera::nodeAdded(void* param, NotifyInfo* info) {
    auto* const camera = static_cast<Camera*>(param);
    auto* const node = static_cast<INode*>(info->callParam);
    if (node == nullptr || node->GetObjectRef() != camera) {
        return;
    }
    node->SetWireColor(wireColor(CAMERA_WIRE_COLOR));
    camera->watchNode(node);
    if (camera->mMouseCreated || camera->pblock->GetInt(CAM_TARGETED, GetCOREInterface()->GetTime()) == 0) {
        return;
    }
    // The target node is part of the creation the user undoes.
    const bool suspended = theHold.IsSuspended();
    if (suspended) {
        theHold.Resume();
    }
    camera->setTargeted(CAM_TARGET_DISTANCE, true);
    if (suspended) {
        theHold.Suspend();
    }
}

} // namespace Tulmar::Vantor
