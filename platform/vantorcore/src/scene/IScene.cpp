/*
 * Holds what a scene consists of, from geometry groups, light shaders and suns to the environment,
 * camera and render filter, behind the single lock mLock. Setters replace or extend a container
 * under that lock; getters copy under it, so a caller can walk the result without blocking others.
 * The copies share their elements through SharedPtr, so the lock covers the containers and not the
 * objects they refer to. boundingBox() holds no lock of its own and works on such a copy.
 */
#include "vantor/scene/IScene.h"

#include "tulmar/thread/Locks.h"
#include "vantor/scene/MaterialHandle.h"

namespace Tulmar::Vantor {

using Guard = LockGuard<SimpleLock>;

SharedPtr<IGeometryGroup> IScene::createGeometryGroup(const i32 seed, const bool flag) {
    // The group is built before the lock is taken, so only the push happens inside the guarded
    // section.
    SharedPtr<IGeometryGroup> group = makeShared<IGeometryGroup>(seed, flag);
    Guard guard(mLock);
    mGroups.push(group);
    return group;
}

bool IScene::removeObject(const i32 seed) {
    Guard guard(mLock);
    // Stops at the first match. Seeds are not checked for uniqueness on creation, so two groups
    // with seed 7 need two calls.
    for (i32 i = 0; i < mGroups.size(); ++i) {
        if (mGroups[i]->seed() == seed) {
            mGroups.removeAt(i);
            return true;
        }
    }
    return false;
}

bool IScene::removeObject(const IGeometryGroup& group) {
    Guard guard(mLock);
    for (i32 i = 0; i < mGroups.size(); ++i) {
        // Compares addresses: another group with the same seed does not match. If the scene held
        // the last reference, the caller's `group` is gone once the entry is removed.
        if (mGroups[i].get() == &group) {
            mGroups.removeAt(i);
            return true;
        }
    }
    return false;
}

Stack<SharedPtr<IGeometryGroup>> IScene::geometryGroups() const {
    Guard guard(mLock);
    return mGroups;
}

void IScene::addLightShader(const OpaqueHandle node, SharedPtr<ILightShader> light) {
    Guard guard(mLock);
    // One light per node: a second call for the same node replaces the first light.
    mLights[node] = std::move(light);
}

bool IScene::removeLightShader(const OpaqueHandle& node) {
    Guard guard(mLock);
    return mLights.erase(node) > 0;
}

SharedPtr<ILightShader> IScene::lightShader(const OpaqueHandle& node) const {
    Guard guard(mLock);
    const auto found = mLights.find(node);
    // Null means that the node has no entry, or that a null light was stored for it;
    // lightShaderCount() still counts the latter.
    return found == mLights.end() ? nullptr : found->second;
}

i32 IScene::lightShaderCount() const {
    Guard guard(mLock);
    return i32(mLights.size());
}

Stack<SharedPtr<ILightShader>> IScene::lightShaders() const {
    Guard guard(mLock);
    Stack<SharedPtr<ILightShader>> lights;
    for (const auto& [node, light] : mLights) {
        lights.push(light);
    }
    return lights;
}

Stack<OpaqueHandle> IScene::lightShaderNodes() const {
    Guard guard(mLock);
    // Same iteration order as lightShaders(), so entry i of both lists belongs together as long as
    // the map does not change between the two calls.
    Stack<OpaqueHandle> nodes;
    for (const auto& [node, light] : mLights) {
        nodes.push(node);
    }
    return nodes;
}

void IScene::addSun(const Sun& sun, const OpaqueHandle node) {
    Guard guard(mLock);
    // Duplicates are kept; removeSun() takes away one matching entry per call.
    mSuns.push({sun, node});
}

bool IScene::removeSun(const Sun& sun, const OpaqueHandle& node) {
    Guard guard(mLock);
    for (i32 i = 0; i < mSuns.size(); ++i) {
        if (mSuns[i].node == node && mSuns[i].sun == sun) {
            mSuns.removeAt(i);
            return true;
        }
    }
    return false;
}

Stack<IScene::SunEntry> IScene::suns() const {
    Guard guard(mLock);
    return mSuns;
}

void IScene::setEnvironment(const i32 slot, const ColorOrMap& environment) {
    // Slot -1 is valid beside 0 and up.
    TULMAR_ASSERT(slot >= -1);
    Guard guard(mLock);
    mEnvironment[slot] = environment;
}

Optional<ColorOrMap> IScene::environment(const i32 slot) const {
    Guard guard(mLock);
    const auto found = mEnvironment.find(slot);
    // A slot that was not set gives NONE; there is no fallback to slot -1 or another one.
    return found == mEnvironment.end() ? NONE : Optional<ColorOrMap>(found->second);
}

void IScene::clearEnvironment() {
    Guard guard(mLock);
    mEnvironment.clear();
}

void IScene::setGlobalVolumeMaterial(SharedPtr<IMaterialHandle> material) {
    Guard guard(mLock);
    mGlobalVolumeMaterial = std::move(material);
}

SharedPtr<IMaterialHandle> IScene::globalVolumeMaterial() const {
    Guard guard(mLock);
    return mGlobalVolumeMaterial;
}

void IScene::clearAtmospherics() {
    Guard guard(mLock);
    mAtmospherics.clear();
}

void IScene::addAtmospheric(SharedPtr<IVolumeShader> atmospheric) {
    Guard guard(mLock);
    mAtmospherics.push(std::move(atmospheric));
}

Stack<SharedPtr<IVolumeShader>> IScene::atmospherics() const {
    Guard guard(mLock);
    return mAtmospherics;
}

void IScene::setBakeNodes(Stack<OpaqueHandle> nodes) {
    Guard guard(mLock);
    mBakeNodes = std::move(nodes);
}

Stack<OpaqueHandle> IScene::bakeNodes() const {
    Guard guard(mLock);
    return mBakeNodes;
}

AxisBox IScene::boundingBox() const {
    AxisBox box;
    // geometryGroups() locks and unlocks by itself. A Guard in this method would take mLock twice
    // on the same thread.
    for (const SharedPtr<IGeometryGroup>& group : geometryGroups()) {
        const AxisBox local = group->bounds();
        // An empty box has no meaningful corners, and transforming them would spoil the result.
        if (local.isEmpty()) {
            continue;
        }
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            const AffineTm& tm = instance->transform().first();
            for (i32 corner = 0; corner < 8; ++corner) {
                // Bits 0, 1 and 2 of `corner` pick max over min for x, y and z: corner 5 (binary
                // 101) is max.x, min.y, max.z. All eight are needed, since a rotation can push any
                // of them outermost. The result encloses the turned box, so it may be larger than
                // the geometry itself.
                const Pos p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                            (corner & 4) ? local.max.z : local.min.z);
                box.include(tm.transform(p));
            }
        }
    }
    return box;
}

void IScene::addUnownedLightShader(SharedPtr<ILightShader> light) {
    Guard guard(mLock);
    mUnownedLights.push(std::move(light));
}

void IScene::clearUnownedLightShaders() {
    Guard guard(mLock);
    mUnownedLights.clear();
}

Stack<SharedPtr<ILightShader>> IScene::unownedLightShaders() const {
    Guard guard(mLock);
    return mUnownedLights;
}

void IScene::setFallbackLight(Optional<FallbackLight> light) {
    Guard guard(mLock);
    mFallbackLight = std::move(light);
}

Optional<FallbackLight> IScene::fallbackLight() const {
    Guard guard(mLock);
    return mFallbackLight;
}

void IScene::setCameraData(const CameraData& camera) {
    Guard guard(mLock);
    mCamera.assign(camera);
}

CameraData IScene::cameraData() const {
    Guard guard(mLock);
    return mCamera;
}

void IScene::resetCamera() {
    Guard guard(mLock);
    mCamera.assign(CameraData());
}

void IScene::setRenderSelectedFilter(Optional<ExcludedNodes> filter, const bool keepPrevious) {
    Guard guard(mLock);
    mRenderSelected = std::move(filter);
    mKeepPrevious = keepPrevious;
}

Optional<ExcludedNodes> IScene::renderSelectedFilter() const {
    Guard guard(mLock);
    return mRenderSelected;
}

bool IScene::keepPreviousRenderSelected() const {
    Guard guard(mLock);
    return mKeepPrevious;
}

bool IScene::isRendered(const OpaqueHandle& node) const {
    Guard guard(mLock);
    // Without a filter everything is rendered, and a bake camera ignores the filter. The test for
    // a missing filter also protects the dereference below.
    if (!mRenderSelected || mCamera.get(mCamera.type) == CameraType::BAKE) {
        return true;
    }
    return mRenderSelected->passes(node);
}

} // namespace Tulmar::Vantor
