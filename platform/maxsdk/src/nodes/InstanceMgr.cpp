/*
 * Finds which scene nodes point at the same object and, on request, gives nodes copies of their
 * own. No table of sharers is kept: the private helper walks the node tree from the scene root for
 * each query, so an answer follows the scene as it stands at that moment. One static manager does
 * the work and registers itself as a core interface while it is constructed.
 */
#include "maxsdk/INodeInstances.h"

#include "maxsdk/INode.h"

#include "SceneState.h"

#include <map>

namespace {

class InstanceMgr : public IInstanceMgr {
public:
    // The tab is emptied first and the asked node goes in front, so the count is at least 1 even
    // when the node has no object.
    unsigned long GetInstances(INode& node, INodeTab& instances) const override {
        instances.ZeroCount();
        INode* self = &node;
        instances.Append(1, &self);
        if (Object* object = node.GetObjectRef()) {
            for (INode* other : sharing(object)) {
                if (other != self) {
                    instances.Append(1, &other);
                }
            }
        }
        return static_cast<unsigned long>(instances.Count());
    }

    bool CanMakeObjectsUnique(INodeTab& nodes) const override {
        for (INode* node : nodes) {
            if (node && node->GetObjectRef() && sharing(node->GetObjectRef()).size() > 1) {
                return true;
            }
        }
        return false;
    }

    bool MakeObjectsUnique(INodeTab& nodes, const int mode) override {
        bool copied = false;
        std::map<Object*, Object*> groupCopies;
        for (INode* node : nodes) {
            Object* object = node ? node->GetObjectRef() : nullptr;
            // Sharing is counted afresh for each node, after earlier ones were rebound. With two
            // nodes on one object and a mode other than MAKE_UNIQUE_AS_GROUP, the first gets a
            // clone and the second, by then the sole user, keeps the original.
            if (!object || sharing(object).size() < 2) {
                continue;
            }
            Object*& copy = groupCopies[object];
            if (!copy || mode != MAKE_UNIQUE_AS_GROUP) {
                RemapDir remap;
                copy = static_cast<Object*>(remap.CloneRef(object));
            }
            if (copy) {
                node->SetObjectRef(copy);
                copied = true;
            }
        }
        return copied;
    }

private:
    static std::vector<INode*> sharing(Object* object) {
        std::vector<INode*> nodes;
        MaxStandIn::Detail::collectNodes(MaxStandIn::Detail::sceneState().root(), nodes);
        std::vector<INode*> users;
        for (INode* node : nodes) {
            if (node->GetObjectRef() == object) {
                users.push_back(node);
            }
        }
        return users;
    }
};

} // namespace

IInstanceMgr::IInstanceMgr()
    : FPStaticInterface(INSTANCE_MGR_INTERFACE, L"InstanceMgr", 0, nullptr, 0) {
    RegisterCOREInterface(this);
}

IInstanceMgr::~IInstanceMgr() {
    UnRegisterCOREInterface(this);
}

IInstanceMgr* IInstanceMgr::GetInstanceMgr() {
    static InstanceMgr manager;
    return &manager;
}

namespace {
// Listed with the core interfaces from the start, as the host's own interfaces are.
[[maybe_unused]] IInstanceMgr* const registered = IInstanceMgr::GetInstanceMgr();
} // namespace
