#include "maxsdk/XRef.h"

#include "maxsdk/INode.h"
#include "maxsdk/Mtl.h"

#include "SceneState.h"

#include <memory>
#include <vector>

namespace {

class ObjXRefRecord : public IObjXRefRecord {
public:
    explicit ObjXRefRecord(MSTR file)
        : mFile(std::move(file)) {}
    const MSTR& GetSrcFileName() const override { return mFile; }
    void SetSrcFileName(const MSTR& file) override { mFile = file; }
    BOOL Update() override {
        if (mFile.isNull()) {
            return FALSE;
        }
        ++mUpdates;
        return TRUE;
    }
    int GetUpdateCount() const override { return mUpdates; }

private:
    MSTR mFile;
    int mUpdates = 0;
};

class ObjXRefManager : public IObjXRefManager {
public:
    ObjXRefManager()
        : IObjXRefManager(IID_XREF_OBJECT_MGR, L"objXRefMgr", 0, nullptr, 0) {
        RegisterCOREInterface(this);
    }
    ~ObjXRefManager() override { UnRegisterCOREInterface(this); }

    int GetNumRecords() override { return int(mRecords.size()); }
    IObjXRefRecord* GetRecord(const int i) override {
        return i >= 0 && i < GetNumRecords() ? mRecords[size_t(i)].get() : nullptr;
    }
    IObjXRefRecord* AddRecord(const MSTR& file) override {
        mRecords.push_back(std::make_unique<ObjXRefRecord>(file));
        return mRecords.back().get();
    }
    BOOL RemoveRecord(const int i) override {
        if (i < 0 || i >= GetNumRecords()) {
            return FALSE;
        }
        mRecords.erase(mRecords.begin() + i);
        return TRUE;
    }
    BOOL UpdateAllRecords() override {
        BOOL all = TRUE;
        for (const auto& record : mRecords) {
            all = record->Update() && all;
        }
        return all;
    }

private:
    std::vector<std::unique_ptr<ObjXRefRecord>> mRecords;
};

// Listed with the core interfaces from the start, as the host's own interfaces are.
ObjXRefManager manager;

} // namespace

bool IXRefItem::IsIXRefItem(Animatable& anim) {
    INode* root = MaxStandIn::Detail::sceneState().root();
    for (int i = 0; i < root->GetXRefFileCount(); ++i) {
        std::vector<INode*> nodes;
        if (INode* tree = root->GetXRefTree(i)) {
            nodes.push_back(tree);
            MaxStandIn::Detail::collectNodes(tree, nodes);
        }
        for (INode* node : nodes) {
            Object* object = node->GetObjectRef();
            Mtl* mtl = node->GetMtl();
            if (&anim == node || (object && (&anim == object || &anim == object->FindBaseObject())) ||
                (mtl && &anim == static_cast<Animatable*>(mtl))) {
                return true;
            }
        }
    }
    return false;
}
