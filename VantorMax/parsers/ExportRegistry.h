#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/thread/Locks.h"
#include "vantor/scene/IGeometryGroup.h"
#include "vantor/scene/IInstance.h"
#include "vantor/scene/IScene.h"

#include <map>
#include <set>
#include <vector>

namespace Tulmar::Vantor {

/// What the conversions of one render exported per node (keyed by the node's animatable handle), so that an
/// interactive update can remove and re-export exactly what a change touches. Conversion tasks write it from worker
/// threads: each of its four tables has its own lock, taken for one change and never together with another, except
/// that a removal holds the node-group lock and then the light lock together. The parse itself reads and removes on
/// the main thread while no conversion runs.
class ExportRegistry : public Noncopyable {
public:
    using ObjectKey = SharedPtr<IGeometryGroup>;

    /// The node's conversion uses the shared core object `object` (several nodes may share one).
    void registerNodeGroup(AnimHandle node, const ObjectKey& object);
    /// The same for the nodes of one batch, under one lock.
    void registerNodeGroup(const Stack<AnimHandle>& nodes, const ObjectKey& object);
    /// The node must be re-exported when its material changes.
    void markMaterialSensitive(AnimHandle node);
    /// An instance whose transform and materials can be replaced in place.
    void setMovableInstance(AnimHandle node, SharedPtr<IInstance> instance);
    /// The same for the instances of one batch, under one lock (workers convert many small batches at once).
    void setMovableInstances(const Stack<std::pair<AnimHandle, SharedPtr<IInstance>>>& instances);
    /// A core object the scene removes by value.
    void setRemovableObject(AnimHandle node, ObjectKey object);
    /// A sun the scene removes by what it was added with.
    void setRemovableSun(AnimHandle node, IScene::SunEntry sun);
    /// A light the scene removes by its node.
    void setLightObject(AnimHandle node, INode* light);
    /// A sun of the render was exported; the node joins the sun nodes (an existing entry stays).
    void addSunNode(AnimHandle node, INode* sun);
    bool sunPresent() const;
    std::map<AnimHandle, INode*> sunNodes() const;
    /// A node of a MultiScatter object, or a node it instances.
    void markMultiScatterNode(AnimHandle node);

    SharedPtr<IInstance> movableInstance(AnimHandle node) const;
    bool isMaterialSensitive(AnimHandle node) const;
    bool isLightObject(AnimHandle node) const;
    bool isMultiScatterNode(AnimHandle node) const;
    std::set<AnimHandle> multiScatterNodes() const;
    /// The nodes that use `object`.
    std::set<AnimHandle> objectUsers(const ObjectKey& object) const;

    /// Removes from `scene` what the node's conversion exported; the other users of its shared objects go into
    /// `target` (they lose their geometry too and must be exported again).
    void removeNode(AnimHandle node, IScene& scene, std::set<AnimHandle>& target);
    /// The same for every node of the list, in list order, each table's lock taken once for the whole list (a
    /// full parse removes every node of the scene).
    void removeNodes(const std::vector<AnimHandle>& nodes, IScene& scene, std::set<AnimHandle>& target);
    /// Whether one of the nodes has a light object.
    bool anyLightObject(const std::vector<AnimHandle>& nodes) const;

private:
    struct ObjectLess {
        bool operator()(const ObjectKey& a, const ObjectKey& b) const { return a.get() < b.get(); }
    };

    mutable SimpleLock mNodeGroupLock;
    std::map<AnimHandle, std::set<ObjectKey, ObjectLess>> mNodeObjects;
    std::map<ObjectKey, std::set<AnimHandle>, ObjectLess> mObjectUsers;
    mutable SimpleLock mElementLock;
    std::set<AnimHandle> mMaterialSensitive;
    mutable SimpleLock mLightLock;
    std::map<AnimHandle, INode*> mLightObjects;
    std::map<AnimHandle, ObjectKey> mRemovableObjects;
    std::map<AnimHandle, IScene::SunEntry> mRemovableSuns;
    std::map<AnimHandle, INode*> mSunNodes;
    bool mSunPresent = false;
    mutable SimpleLock mInstanceLock;
    std::map<AnimHandle, SharedPtr<IInstance>> mMovableInstances;
    /// Written by the parse and the MultiScatter bridge on the main thread only.
    std::set<AnimHandle> mMultiScatterNodes;
};

} // namespace Tulmar::Vantor
