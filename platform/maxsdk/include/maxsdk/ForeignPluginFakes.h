#pragma once

// Recording stand-ins of other firms' scatter plug-ins, for exercising the code that reads them.
// Each keeps the calls made on it, in order, as text ("BeginRender 160").

#include "maxsdk/ClassDesc.h"
#include "maxsdk/ForeignPlugins.h"
#include "maxsdk/Mesh.h"
#include "maxsdk/Modifier.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/ParamBlockDesc.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

/// A plug-in object whose parameter block (made from `desc`) is its reference 0 and its only block.
template <typename Base> class WithParamBlock : public Base {
public:
    explicit WithParamBlock(ParamBlockDesc2& desc) { this->ReplaceReference(0, CreateParameterBlock2(&desc, this)); }
    ~WithParamBlock() override { this->DeleteAllRefsFromMe(); }
    IParamBlock2* block() { return mBlock; }

    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(const int i) override { return i == 0 ? mBlock : nullptr; }
    IParamBlock2* GetParamBlockByID(const BlockID id) override {
        return mBlock && mBlock->GetDesc()->ID == id ? mBlock : nullptr;
    }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mBlock : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            mBlock = dynamic_cast<IParamBlock2*>(target);
        }
    }

private:
    IParamBlock2* mBlock = nullptr;
};

/// What an instancer object answers for INSTANCER_INTERFACE_ID: only that it is one.
class InstancerObjectMark : public BaseInterface {
public:
    Interface_ID GetID() override { return INSTANCER_INTERFACE_ID; }
};

/// An instancer object: the elements a test gives it, answered by FakeInstancerClass for its node.
class FakeInstancer : public GeomObject, public InstancerObjectMark {
public:
    std::vector<Instancer::Element> elements;
    Class_ID ClassID() override { return INSTANCER_PLUGIN_CLASS_ID; }
    BaseInterface* GetInterface(Interface_ID id) override;
    using GeomObject::GetInterface;
};

/// The instancer plug-in's class descriptor, whose interfaces a FakeInstancerClass joins.
class FakeInstancerDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<Animatable*>(new FakeInstancer()); }
    const MCHAR* ClassName() override { return L"Instancer"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return INSTANCER_PLUGIN_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

/// The instancer class's interface, listed with `owner`'s interfaces: copies the elements of the
/// node's FakeInstancer at BeginRender and drops them at EndRender, recording both ("BeginRender
/// 160", "EndRender").
class FakeInstancerClass : public Instancer::IInstancerRender, public CallLog {
public:
    explicit FakeInstancerClass(ClassDesc* owner);
    BOOL BeginRender(INode* node, TimeValue t) override;
    MaxSDK::Array<Instancer::Element>& GetElements(INode* node) override;
    void EndRender(INode* node) override;

private:
    INode* mNode = nullptr;
    MaxSDK::Array<Instancer::Element> mElements;
};

/// A hair object whose strands a test gives it. Records the segments and channel values read
/// ("GetSegment 0 1", "EvalChannel 0 1 0.500000"); a channel's value runs linearly from its value at
/// the root to its value at the tip.
class FakeStrandObject : public GeomObject, public Strands::IStrandSource, public CallLog {
public:
    struct Channel {
        float base = 0.f;
        float root = 0.f;
        float tip = 0.f;
    };
    struct Strand {
        std::vector<Strands::Segment> segments;
        std::vector<Channel> channels;
    };
    std::vector<Strand> strands;

    Class_ID ClassID() override { return FAKE_STRAND_CLASS_ID; }
    BaseInterface* GetInterface(Interface_ID id) override;
    using GeomObject::GetInterface;
    int NumStrands() override { return int(strands.size()); }
    int NumSegments(int strand) override;
    int NumChannels(int strand) override;
    Strands::Segment GetSegment(int strand, int segment) override;
    float EvalChannel(int strand, int channel, float u) override;
    float GetChannelBase(int strand, int channel) override;

    static inline const Class_ID FAKE_STRAND_CLASS_ID{0x5a170001, 0x5a170002};

private:
    const Channel* channel(int strand, int index) const;
};

/// An instancing object with elements per evaluation time: Eval(t) records "Eval t" and makes the
/// elements given for the latest time at or before t (or the earliest) the current ones.
class FakeElementObject : public GeomObject,
                          public Elements::IElementGroups,
                          public Elements::IElementMapping,
                          public CallLog {
public:
    using Groups = std::vector<std::vector<Elements::Element>>;
    /// The element groups at each time.
    std::map<TimeValue, Groups> steps;
    /// Per channel (from 1), per group, per element.
    std::map<int, std::vector<std::vector<Point3>>> uvw;
    float baseValue = 1.f;
    ICurve* valueCurve = nullptr;
    Texmap* valueMap = nullptr;

    Class_ID ClassID() override { return FAKE_ELEMENT_CLASS_ID; }
    void* GetInterface(ULONG id) override;
    using GeomObject::GetInterface;
    ObjectState Eval(TimeValue t) override;
    int NumGroups() override { return int(mCurrent.size()); }
    int NumElements(int group) override;
    Elements::Element GetElement(int group, int element) override;
    float GetBaseValue() override { return baseValue; }
    ICurve* GetValueCurve() override { return valueCurve; }
    Texmap* GetValueMap() override { return valueMap; }
    int NumMapChannels() override { return int(uvw.size()); }
    Point3 GetUVW(int group, int element, int channel) override;

    static inline const Class_ID FAKE_ELEMENT_CLASS_ID{0x5a170003, 0x5a170004};

private:
    Groups mCurrent;
};

/// The hosted scatter object: block 0 holds the host node (parameter 0) and the source node
/// (parameter 1); each instance has the two matrices a test gives it.
class FakeHostedScatter : public WithParamBlock<GeomObject>, public IHostedScatter, public CallLog {
public:
    static constexpr ParamID PARAM_HOST = 0;
    static constexpr ParamID PARAM_SOURCE = 1;
    std::vector<std::pair<Matrix3, Matrix3>> instances;

    FakeHostedScatter();
    Class_ID ClassID() override { return HOSTED_SCATTER_CLASS_ID; }
    BaseInterface* GetInterface(Interface_ID id) override;
    using GeomObject::GetInterface;
    int GetInstanceCount() override;
    /// Identity for an index outside the instances.
    Matrix3 GetInstanceBaseTM(int i) override;
    Matrix3 GetInstanceTM(int i) override;
};

/// The hair modifier: block 0 with the export mode (78, "None" by default), the own-material switch
/// (71) and the material (72). It leaves the object alone.
class FakeHairModifier : public WithParamBlock<Modifier> {
public:
    FakeHairModifier();
    Class_ID ClassID() override { return HairAndFur::HAIR_MOD_CLASS_ID; }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL; }
    ChannelMask ChannelsChanged() override { return 0; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
};

/// The hair plug-in's core interface, listed while the fake lives: records each strand export
/// ("WriteStrands <path> <time> <flag>"), writes `strands` into the file, runs `duringWrite` (which may
/// throw) and answers TRUE; other functions are unknown.
class FakeHairExporter : public FPStaticInterface, public CallLog {
public:
    /// The file's content, in the hair-and-fur bridge's scratch-file format.
    std::string strands;
    std::function<void()> duringWrite;

    FakeHairExporter();
    ~FakeHairExporter() override;
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};

/// The other renderer's light, of light super class: parameters 0 to 39 in its first block
/// (reference 0) with the types the renderer reads (integers with their ranges, so that a value out
/// of range reads as the default), the mesh light's geometry as reference 1.
class FakeOrvoLight : public WithParamBlock<Object> {
public:
    FakeOrvoLight();
    ~FakeOrvoLight() override;
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    Class_ID ClassID() override { return Orvo::ORVO_LIGHT_CLASS_ID; }
    void setGeometry(GeomObject* geometry) { ReplaceReference(1, geometry); }

    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;

private:
    GeomObject* mGeometry = nullptr;
};

/// A simulator grid answering the same sample everywhere.
class FakeEmberonGrid : public EmberonFD::IGrid {
public:
    float sample[9] = {};
    bool hasTransform = true;
    Matrix3 tm;
    Matrix3 referenceTM;
    int resolution[3] = {8, 8, 8};
    Box3 box{Point3(-1.f, -1.f, -1.f), Point3(1.f, 1.f, 1.f)};

    void Evaluate(const Point3&, int, int, float out[9]) override;
    BOOL GetTransform(Matrix3& out) override;
    Matrix3 GetReferenceTransform() override { return referenceTM; }
    void GetResolution(int& x, int& y, int& z) override;
    Box3 GetBoundingBox() override { return box; }
};

/// A simulator object of class `id`: the version, particle, both grid and interactive interfaces
/// (each can be switched off), and block 0x1234 with the parameters renderers read (the integers
/// with ranges, so that a value out of range reads as the default; 52 is the particle class's
/// float and the grid classes' integer). The interactive preparation of
/// the object and of its companion is recorded ("PrepareFirst", "companion Enable 1", ...).
class FakeEmberonFD : public WithParamBlock<GeomObject>,
                      public EmberonFD::IVersion,
                      public EmberonFD::IParticles,
                      public CallLog {
public:
    unsigned version = 0x41002;
    bool particlesOn = true;
    bool foamGridOn = true;
    bool volumeGridOn = true;
    bool interactiveOn = true;
    /// Per channel name: floats per particle and the values.
    std::map<std::string, std::pair<int, std::vector<float>>> channels;
    int particleCount = 0;
    FakeEmberonGrid grid;

    explicit FakeEmberonFD(Class_ID id = EmberonFD::PARTICLE_CLASS_ID);
    Class_ID ClassID() override { return mId; }
    void* GetInterface(ULONG id) override;
    using GeomObject::GetInterface;
    unsigned GetVersion() override { return version; }
    /// Null when there are no particles.
    EmberonFD::IChannelSource* GetChannelSource(INode* node) override;

private:
    class GridSource : public EmberonFD::IGridSource {
    public:
        explicit GridSource(FakeEmberonGrid& grid)
            : mGrid(grid) {}
        EmberonFD::IGrid* GetGrid(INode*) override { return &mGrid; }

    private:
        FakeEmberonGrid& mGrid;
    };
    class Interactive : public EmberonFD::IInteractive {
    public:
        Interactive(CallLog& log, std::wstring prefix, Interactive* companion)
            : mLog(log)
            , mPrefix(std::move(prefix))
            , mCompanion(companion) {}
        EmberonFD::IInteractive* GetCompanion() override { return mCompanion; }
        void PrepareFirst() override { mLog.record(mPrefix + L"PrepareFirst"); }
        void PrepareSecond() override { mLog.record(mPrefix + L"PrepareSecond"); }
        void Enable(int on) override { mLog.record(mPrefix + L"Enable " + std::to_wstring(on)); }
        void SetTime(double t) override { mLog.record(mPrefix + L"SetTime " + std::to_wstring(int(t))); }
        void Begin(double t, int on, int motionBlur, double shutterOpen, double shutterClose) override;

    private:
        CallLog& mLog;
        std::wstring mPrefix;
        Interactive* mCompanion;
    };

    Class_ID mId;
    GridSource mFoam{grid};
    GridSource mVolume{grid};
    Interactive mCompanion{*this, L"companion ", nullptr};
    Interactive mInteractive{*this, L"", &mCompanion};
};

/// The ivy generator object.
class FakeIvyGenerator : public GeomObject {
public:
    Class_ID ClassID() override { return IVY_GENERATOR_CLASS_ID; }
};

/// "MultiScatter.dlo" as a fake module of the Windows API stand-in, while the fake lives: the
/// plug-in entry points (no classes) and the four proxy functions, which answer `proxies` and
/// record their calls ("Calculate 160", "Count", "Proxies", "Free"). One at a time.
class FakeMultiScatterModule : public CallLog {
public:
    std::vector<MultiScatter::Proxy> proxies;

    FakeMultiScatterModule();
    ~FakeMultiScatterModule();
    FakeMultiScatterModule(const FakeMultiScatterModule&) = delete;
    FakeMultiScatterModule& operator=(const FakeMultiScatterModule&) = delete;
    HMODULE module() const { return mModule; }

private:
    HMODULE mModule;
};

} // namespace MaxStandIn
