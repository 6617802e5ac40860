#pragma once

// Recording stand-ins of other firms' scatter plug-ins, for exercising the code that reads them.
// Each keeps the calls made on it, in order, as text ("BeginRender 160").

#include "maxsdk/ClassDesc.h"
#include "maxsdk/ForeignPlugins.h"
#include "maxsdk/Mesh.h"

#include <string>
#include <vector>

namespace MaxStandIn {

/// The calls a fake received.
class CallLog {
public:
    void record(std::wstring call) { mCalls.push_back(std::move(call)); }
    const std::vector<std::wstring>& calls() const { return mCalls; }
    void clear() { mCalls.clear(); }

private:
    std::vector<std::wstring> mCalls;
};

/// A geometry plug-in's class interface: records Prepare and the registrations it is handed.
class FakeGeomPluginClass : public IGeomPluginClass, public CallLog {
public:
    /// Listed with `owner`'s interfaces under `id`.
    FakeGeomPluginClass(Interface_ID id, ClassDesc* owner, int version);
    void Prepare() override { record(L"Prepare"); }
    int GetVersion() override { return mVersion; }
    void RegisterRenderer(const GeomPluginRegistration& registration) override;

private:
    int mVersion;
};

/// A Forest object: its own mesh as render mesh and the render items a test gives it.
class FakeForest : public GeomObject, public ForestPack::IForestObject, public CallLog {
public:
    Mesh mesh;
    std::vector<ForestPack::RenderItem> items;

    Class_ID ClassID() override { return ForestPack::FOREST_CLASS_ID; }
    BaseInterface* GetInterface(Interface_ID id) override;
    using GeomObject::GetInterface;
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    void BeginRender(TimeValue t) override;
    ForestPack::RenderItem* GetRenderItems(int& count) override;
    void ReleaseItems() override { record(L"ReleaseItems"); }
    void EndRender(TimeValue t) override;
};

/// A NeatScatter object: its instances are answered between RenderBegin and RenderEnd only.
class FakeNeatScatter : public GeomObject, public NeatScatter::NeatScatterRenderInterface, public CallLog {
public:
    std::vector<NeatScatter::Instance> instances;

    Class_ID ClassID() override { return NeatScatter::NEATSCATTER_CLASS_ID; }
    BaseInterface* GetInterface(Interface_ID id) override;
    using GeomObject::GetInterface;
    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;
    int GetInstanceCount() override;
    const NeatScatter::Instance* GetInstances() override;

private:
    bool mRendering = false;
};

/// The data a SiNi instancer answers from.
struct SiNiData {
    float version = 1.f;
    /// May name a node more than once, as the plug-in's own lists do.
    std::vector<INode*> sources;
    struct Instance {
        bool valid = true;
        int sourceIndex = 0;
        Matrix3 tm;
        Mtl* mtl = nullptr;
    };
    std::vector<Instance> instances;
    Matrix3 sourceTM;
};

/// A SiNi instancer object answering interface `Fp`; the class id and the source accessor of each
/// variant is added by the classes below.
template <typename Fp> class FakeSiNi : public GeomObject, public Fp, public CallLog {
public:
    SiNiData data;

    BaseInterface* GetInterface(Interface_ID id) override {
        return id == Fp::GetID() ? static_cast<Fp*>(this) : GeomObject::GetInterface(id);
    }
    using GeomObject::GetInterface;
    float GetVersion() override { return data.version; }
    int GetSourceCount() override { return int(data.sources.size()); }
    int GetInstanceCount() override { return int(data.instances.size()); }
    bool IsInstanceValid(const int j) override { return instance(j) && instance(j)->valid; }
    int GetInstanceSourceIndex(const int j) override { return instance(j) ? instance(j)->sourceIndex : -1; }
    Matrix3 GetSourceTM(INode*) override { return data.sourceTM; }
    Matrix3 GetInstanceTM(const int j) override { return instance(j) ? instance(j)->tm : Matrix3(); }
    Mtl* GetInstanceMtl(const int j) override { return instance(j) ? instance(j)->mtl : nullptr; }

protected:
    INode* source(const int i) {
        record(L"Source " + std::to_wstring(i));
        return i >= 0 && i < GetSourceCount() ? data.sources[size_t(i)] : nullptr;
    }

private:
    SiNiData::Instance* instance(const int j) {
        return j >= 0 && j < GetInstanceCount() ? &data.instances[size_t(j)] : nullptr;
    }
};

class FakeSiNiDisperse : public FakeSiNi<SiNiInstancer::DisperseRenderFP> {
public:
    Class_ID ClassID() override { return SiNiInstancer::DISPERSE_CLASS_ID; }
    INode* GetDisperseSource(const int i) override { return source(i); }
};

class FakeSiNiScatter : public FakeSiNi<SiNiInstancer::ScatterRenderFP> {
public:
    Class_ID ClassID() override { return SiNiInstancer::SCATTER_CLASS_ID; }
    INode* GetScatterSource(const int i) override { return source(i); }
};

class FakeSiNiClone : public FakeSiNi<SiNiInstancer::SiCloneRenderFP> {
public:
    Class_ID ClassID() override { return SiNiInstancer::CLONE_CLASS_ID; }
    INode* GetCloneSource(const int i) override { return source(i); }
};

} // namespace MaxStandIn
