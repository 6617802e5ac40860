/*
 * Keeps per-node records of what a render exported and takes those exports out of the scene again.
 * Converters fill the tables through the register, set and mark methods, and removeNodes follows
 * them from a node to its scene objects. Nodes and shared objects are linked in both directions,
 * so a removal can tell which further nodes lose their geometry. The multi-scatter set stands
 * apart: it has no lock and relies on being used from one thread.
 */
#include "VantorMax/parsers/ExportRegistry.h"

#include <algorithm>

namespace Tulmar::Vantor {

void ExportRegistry::registerNodeGroup(const AnimHandle node, const ObjectKey& object) {
    registerNodeGroup(Stack<AnimHandle>{node}, object);
}

void ExportRegistry::registerNodeGroup(const Stack<AnimHandle>& nodes, const ObjectKey& object) {
    // Looking up the object below creates its user entry, so an empty list must leave before that,
    // or an object without users would stay in the table.
    if (nodes.empty()) {
        return;
    }
    // Both directions change under one lock, so no reader meets a node listed without its object
    // or the reverse.
    LockGuard guard(mNodeGroupLock);
    std::set<AnimHandle>& users = mObjectUsers[object];
    for (const AnimHandle node : nodes) {
        mNodeObjects[node].insert(object);
        users.insert(node);
    }
}

void ExportRegistry::markMaterialSensitive(const AnimHandle node) {
    LockGuard guard(mElementLock);
    mMaterialSensitive.insert(node);
}

void ExportRegistry::setMovableInstance(const AnimHandle node, SharedPtr<IInstance> instance) {
    setMovableInstances({{node, std::move(instance)}});
}

void ExportRegistry::setMovableInstances(const Stack<std::pair<AnimHandle, SharedPtr<IInstance>>>& instances) {
    LockGuard guard(mInstanceLock);
    for (const auto& [node, instance] : instances) {
        // A later instance for the same node replaces the earlier one.
        mMovableInstances[node] = instance;
    }
}

void ExportRegistry::setRemovableObject(const AnimHandle node, ObjectKey object) {
    LockGuard guard(mLightLock);
    mRemovableObjects[node] = std::move(object);
}

void ExportRegistry::setRemovableSun(const AnimHandle node, IScene::SunEntry sun) {
    LockGuard guard(mLightLock);
    mRemovableSuns[node] = std::move(sun);
}

void ExportRegistry::addSunNode(const AnimHandle node, INode* sun) {
    LockGuard guard(mLightLock);
    mSunPresent = true;
    mSunNodes.emplace(node, sun);
}

bool ExportRegistry::sunPresent() const {
    LockGuard guard(mLightLock);
    return mSunPresent;
}

std::map<AnimHandle, INode*> ExportRegistry::sunNodes() const {
    LockGuard guard(mLightLock);
    // Returned by value, so the caller can iterate after the lock is released while tasks go on
    // adding.
    return mSunNodes;
}

void ExportRegistry::setLightObject(const AnimHandle node, INode* light) {
    LockGuard guard(mLightLock);
    mLightObjects[node] = light;
}

void ExportRegistry::markMultiScatterNode(const AnimHandle node) {
    mMultiScatterNodes.insert(node);
}

SharedPtr<IInstance> ExportRegistry::movableInstance(const AnimHandle node) const {
    LockGuard guard(mInstanceLock);
    const auto found = mMovableInstances.find(node);
    return found == mMovableInstances.end() ? nullptr : found->second;
}

bool ExportRegistry::isMaterialSensitive(const AnimHandle node) const {
    LockGuard guard(mElementLock);
    return mMaterialSensitive.contains(node);
}

bool ExportRegistry::isLightObject(const AnimHandle node) const {
    LockGuard guard(mLightLock);
    return mLightObjects.contains(node);
}

bool ExportRegistry::isMultiScatterNode(const AnimHandle node) const {
    return mMultiScatterNodes.contains(node);
}

std::set<AnimHandle> ExportRegistry::multiScatterNodes() const {
    return mMultiScatterNodes;
}

std::set<AnimHandle> ExportRegistry::objectUsers(const ObjectKey& object) const {
    LockGuard guard(mNodeGroupLock);
    const auto found = mObjectUsers.find(object);
    // An unknown object gives an empty set, not an error.
    return found == mObjectUsers.end() ? std::set<AnimHandle>() : found->second;
}

void ExportRegistry::removeNode(const AnimHandle node, IScene& scene, std::set<AnimHandle>& target) {
    removeNodes({node}, scene, target);
}

bool ExportRegistry::anyLightObject(const std::vector<AnimHandle>& nodes) const {
    LockGuard guard(mLightLock);
    return std::any_of(nodes.begin(), nodes.end(),
                       [this](const AnimHandle node) { return mLightObjects.contains(node); });
}

void ExportRegistry::removeNodes(const std::vector<AnimHandle>& nodes, IScene& scene, std::set<AnimHandle>& target) {
    // These entries are the node's own and touch no scene object: each table is emptied in one pass.
    {
        LockGuard guard(mInstanceLock);
        for (const AnimHandle node : nodes) {
            mMovableInstances.erase(node);
        }
    }
    {
        LockGuard guard(mElementLock);
        for (const AnimHandle node : nodes) {
            mMaterialSensitive.erase(node);
        }
    }
    for (const AnimHandle node : nodes) {
        mMultiScatterNodes.erase(node);
    }
    // The scene's removals keep the node order; a node without node objects may have a light, a removable object
    // or a sun instead.
    LockGuard groups(mNodeGroupLock);
    // The one place where two locks are held together; any new code that needs both has to take
    // them in this order to avoid a deadlock.
    LockGuard lights(mLightLock);
    for (const AnimHandle node : nodes) {
        if (const auto objects = mNodeObjects.find(node); objects != mNodeObjects.end()) {
            for (const ObjectKey& object : objects->second) {
                const auto users = mObjectUsers.find(object);
                if (scene.removeObject(*object) && users != mObjectUsers.end()) {
                    // The users include the node being removed, so it lands in the target as well.
                    // They are added only when the scene reports that it removed the object.
                    target.insert(users->second.begin(), users->second.end());
                }
                if (users != mObjectUsers.end()) {
                    // If A and B share an object and both are listed, A's turn adds A and B to the
                    // target and drops this entry; B's turn asks the scene again but finds no
                    // users to add.
                    mObjectUsers.erase(users);
                }
            }
            mNodeObjects.erase(objects);
        } else if (const auto light = mLightObjects.find(node); light != mLightObjects.end()) {
            scene.removeLightShader(OpaqueHandle::of(light->second));
            mLightObjects.erase(light);
        } else if (const auto removable = mRemovableObjects.find(node); removable != mRemovableObjects.end()) {
            scene.removeObject(*removable->second);
            mRemovableObjects.erase(removable);
        } else if (const auto sun = mRemovableSuns.find(node); sun != mRemovableSuns.end()) {
            scene.removeSun(sun->second.sun, sun->second.node);
            mRemovableSuns.erase(sun);
        }
    }
}

} // namespace Tulmar::Vantor
