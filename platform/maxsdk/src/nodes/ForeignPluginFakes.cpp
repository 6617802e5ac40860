#include "maxsdk/ForeignPluginFakes.h"

#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/INode.h"

#include <fstream>

namespace MaxStandIn {

FakeGeomPluginClass::FakeGeomPluginClass(const Interface_ID id, ClassDesc* owner, const int version)
    : IGeomPluginClass(id, L"GeomPluginClass", 0, owner, 0)
    , mVersion(version) {}

void FakeGeomPluginClass::RegisterRenderer(const GeomPluginRegistration& registration) {
    record(L"RegisterRenderer " + std::to_wstring(registration.code));
}

BaseInterface* FakeForest::GetInterface(const Interface_ID id) {
    return id == FOREST_OBJECT_INTERFACE_ID ? static_cast<ForestPack::IForestObject*>(this)
                                            : GeomObject::GetInterface(id);
}

Mesh* FakeForest::GetRenderMesh(const TimeValue t, INode*, View&, BOOL& needDelete) {
    record(L"GetRenderMesh " + std::to_wstring(t));
    needDelete = FALSE;
    return &mesh;
}

void FakeForest::BeginRender(const TimeValue t) {
    record(L"BeginRender " + std::to_wstring(t));
}

ForestPack::RenderItem* FakeForest::GetRenderItems(int& count) {
    record(L"GetRenderItems");
    count = int(items.size());
    return items.data();
}

void FakeForest::EndRender(const TimeValue t) {
    record(L"EndRender " + std::to_wstring(t));
}

BaseInterface* FakeNeatScatter::GetInterface(const Interface_ID id) {
    return id == NEATSCATTER_RENDER_INTERFACE_ID ? static_cast<NeatScatter::NeatScatterRenderInterface*>(this)
                                                 : GeomObject::GetInterface(id);
}

int FakeNeatScatter::RenderBegin(const TimeValue t, const ULONG flags) {
    record(L"RenderBegin " + std::to_wstring(t) + L" " + std::to_wstring(flags));
    mRendering = true;
    return 1;
}

int FakeNeatScatter::RenderEnd(const TimeValue t) {
    record(L"RenderEnd " + std::to_wstring(t));
    mRendering = false;
    return 1;
}

int FakeNeatScatter::GetInstanceCount() {
    // Outside a render the plug-in has no instances to give.
    return mRendering ? int(instances.size()) : 0;
}

const NeatScatter::Instance* FakeNeatScatter::GetInstances() {
    return mRendering && !instances.empty() ? instances.data() : nullptr;
}

} // namespace MaxStandIn

namespace MaxStandIn {
namespace {

ParamBlockDesc2& hostedScatterBlock() {
    static ParamBlockDesc2* desc = [] {
        auto* d = new ParamBlockDesc2(0, L"hostedScatter", 0, nullptr, 0);
        d->AddParam(FakeHostedScatter::PARAM_HOST, L"host", TYPE_INODE, 0, 0);
        d->AddParam(FakeHostedScatter::PARAM_SOURCE, L"source", TYPE_INODE, 0, 0);
        return d;
    }();
    return *desc;
}

ParamBlockDesc2& hairBlock() {
    static ParamBlockDesc2* desc = [] {
        auto* d = new ParamBlockDesc2(0, L"hair", 0, nullptr, 0);
        d->AddParam(HairAndFur::PARAM_USE_OWN_MTL, L"useOwnMtl", TYPE_INT, 0, 0).Default(0);
        d->AddParam(HairAndFur::PARAM_MTL, L"mtl", TYPE_MTL, 0, 0);
        d->AddParam(HairAndFur::PARAM_EXPORT_MODE, L"exportMode", TYPE_STRING, 0, 0).Default(L"None");
        return d;
    }();
    return *desc;
}

/// The module fake whose functions answer; set while one lives.
FakeMultiScatterModule* activeModule = nullptr;

// The module's exports, as C functions without state of their own.
const MCHAR* multiScatterLibDescription() {
    return L"MultiScatter (fake)";
}
int multiScatterLibNumberClasses() {
    return 0;
}
ClassDesc* multiScatterLibClassDesc(int) {
    return nullptr;
}
ULONG multiScatterLibVersion() {
    return 0;
}
void multiScatterCalculate(const TimeValue t) {
    if (activeModule) {
        activeModule->record(L"Calculate " + std::to_wstring(t));
    }
}
void multiScatterFree() {
    if (activeModule) {
        activeModule->record(L"Free");
    }
}
int multiScatterCount() {
    if (!activeModule) {
        return 0;
    }
    activeModule->record(L"Count");
    return int(activeModule->proxies.size());
}
MultiScatter::Proxy* multiScatterProxies() {
    if (!activeModule) {
        return nullptr;
    }
    activeModule->record(L"Proxies");
    return activeModule->proxies.empty() ? nullptr : activeModule->proxies.data();
}

template <typename F> void exportFunction(const HMODULE module, const char* name, F function) {
    WinApiStandIn_SetProcAddress(module, name, reinterpret_cast<FARPROC>(function));
}

} // namespace

FakeHostedScatter::FakeHostedScatter()
    : WithParamBlock<GeomObject>(hostedScatterBlock()) {}

BaseInterface* FakeHostedScatter::GetInterface(const Interface_ID id) {
    return id == HOSTED_SCATTER_INTERFACE_ID ? static_cast<IHostedScatter*>(this) : GeomObject::GetInterface(id);
}

int FakeHostedScatter::GetInstanceCount() {
    record(L"GetInstanceCount");
    return int(instances.size());
}

Matrix3 FakeHostedScatter::GetInstanceBaseTM(const int i) {
    record(L"GetInstanceBaseTM " + std::to_wstring(i));
    return i >= 0 && i < int(instances.size()) ? instances[size_t(i)].first : Matrix3();
}

Matrix3 FakeHostedScatter::GetInstanceTM(const int i) {
    record(L"GetInstanceTM " + std::to_wstring(i));
    return i >= 0 && i < int(instances.size()) ? instances[size_t(i)].second : Matrix3();
}

FakeHairModifier::FakeHairModifier()
    : WithParamBlock<Modifier>(hairBlock()) {}

FakeHairExporter::FakeHairExporter()
    : FPStaticInterface(HAIR_FP_INTERFACE_ID, L"HairExporter", 0, nullptr, 0) {
    RegisterCOREInterface(this);
}

FakeHairExporter::~FakeHairExporter() {
    UnRegisterCOREInterface(this);
}

FPStatus FakeHairExporter::_dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) {
    if (fid != HairAndFur::FN_WRITE_STRANDS) {
        return FPS_NO_SUCH_FUNCTION;
    }
    // Reading a missing argument raises the short-list exception, as the plug-in's own dispatch does.
    const FPValue& path = p->params[0];
    const FPValue& time = p->params[1];
    const FPValue& flag = p->params[2];
    if (path.type != TYPE_STRING || time.type != TYPE_INT || flag.type != TYPE_INT) {
        return FPS_FAIL;
    }
    const std::wstring file = path.s ? path.s : L"";
    record(L"WriteStrands " + file + L" " + std::to_wstring(time.i) + L" " + std::to_wstring(flag.i));
    std::ofstream(std::string(file.begin(), file.end()), std::ios::binary) << strands;
    if (duringWrite) {
        duringWrite();
    }
    result.type = TYPE_BOOL;
    result.i = TRUE;
    return FPS_OK;
}

FakeMultiScatterModule::FakeMultiScatterModule()
    : mModule(WinApiStandIn_RegisterModule(MultiScatter::MODULE_NAME, nullptr)) {
    activeModule = this;
    exportFunction(mModule, "LibDescription", &multiScatterLibDescription);
    exportFunction(mModule, "LibNumberClasses", &multiScatterLibNumberClasses);
    exportFunction(mModule, "LibClassDesc", &multiScatterLibClassDesc);
    exportFunction(mModule, "LibVersion", &multiScatterLibVersion);
    exportFunction(mModule, "calculateScatterProxy", &multiScatterCalculate);
    exportFunction(mModule, "freeScatterProxy", &multiScatterFree);
    exportFunction(mModule, "getScatterProxyCount", &multiScatterCount);
    exportFunction(mModule, "getScatterProxy", &multiScatterProxies);
}

FakeMultiScatterModule::~FakeMultiScatterModule() {
    if (activeModule == this) {
        activeModule = nullptr;
    }
    WinApiStandIn_RemoveFakeModule(mModule);
}

} // namespace MaxStandIn

namespace MaxStandIn {

BaseInterface* FakeInstancer::GetInterface(const Interface_ID id) {
    return id == INSTANCER_INTERFACE_ID ? static_cast<InstancerObjectMark*>(this) : GeomObject::GetInterface(id);
}

FakeInstancerClass::FakeInstancerClass(ClassDesc* owner)
    : IInstancerRender(INSTANCER_INTERFACE_ID, L"InstancerRender", 0, owner, 0) {}

BOOL FakeInstancerClass::BeginRender(INode* node, const TimeValue t) {
    record(L"BeginRender " + std::to_wstring(t));
    auto* instancer = node ? dynamic_cast<FakeInstancer*>(node->GetObjectRef()) : nullptr;
    mElements.removeAll();
    mNode = instancer ? node : nullptr;
    if (!instancer) {
        return FALSE;
    }
    for (const Instancer::Element& element : instancer->elements) {
        mElements.append(element);
    }
    return TRUE;
}

MaxSDK::Array<Instancer::Element>& FakeInstancerClass::GetElements(INode* node) {
    static MaxSDK::Array<Instancer::Element> none;
    none.removeAll();
    return node && node == mNode ? mElements : none;
}

void FakeInstancerClass::EndRender(INode*) {
    record(L"EndRender");
    mElements.removeAll();
    mNode = nullptr;
}

} // namespace MaxStandIn

namespace MaxStandIn {
namespace {

ParamBlockDesc2& orvoLightBlock() {
    static ParamBlockDesc2* desc = [] {
        using namespace Orvo;
        auto* d = new ParamBlockDesc2(0, L"orvoLight", 0, nullptr, 0);
        for (int id = 0; id < LIGHT_PARAM_COUNT; ++id) {
            const auto param = ParamID(id);
            switch (param) {
            case LIGHT_ON:
                d->AddParam(param, L"on", TYPE_BOOL, 0, 0).Default(TRUE);
                break;
            case LIGHT_TYPE:
                d->AddParam(param, L"type", TYPE_INT, 0, 0).Default(LIGHT_PLANE).Range(0, 4);
                break;
            case LIGHT_COLOR:
                d->AddParam(param, L"color", TYPE_RGBA, 0, 0).Default(Color(1.f, 1.f, 1.f));
                break;
            case LIGHT_UNIT:
                d->AddParam(param, L"unit", TYPE_INT, 0, 0).Default(0).Range(0, 4);
                break;
            case LIGHT_TEXMAP:
                d->AddParam(param, L"texmap", TYPE_TEXMAP, 0, 0);
                break;
            case LIGHT_COLOR_MODE:
                d->AddParam(param, L"colorMode", TYPE_INT, 0, 0).Default(0).Range(0, 1);
                break;
            case LIGHT_EMISSION_SWITCH:
            case LIGHT_INVISIBLE:
            case LIGHT_TEXMAP_ON:
            case LIGHT_VISIBILITY_A:
            case LIGHT_VISIBILITY_B:
            case LIGHT_EMISSION_SETUP:
                d->AddParam(param, L"switch", TYPE_BOOL, 0, 0).Default(FALSE);
                break;
            case LIGHT_SIZE0:
            case LIGHT_SIZE1:
                d->AddParam(param, L"size", TYPE_FLOAT, 0, 0).Default(10.f);
                break;
            case LIGHT_INTENSITY:
                d->AddParam(param, L"intensity", TYPE_FLOAT, 0, 0).Default(1.f);
                break;
            case LIGHT_TEMPERATURE:
                d->AddParam(param, L"temperature", TYPE_FLOAT, 0, 0).Default(6500.f);
                break;
            default:
                d->AddParam(param, L"value", TYPE_FLOAT, 0, 0).Default(0.f);
                break;
            }
        }
        return d;
    }();
    return *desc;
}

} // namespace

FakeOrvoLight::FakeOrvoLight()
    : WithParamBlock<Object>(orvoLightBlock()) {}

FakeOrvoLight::~FakeOrvoLight() {
    DeleteAllRefsFromMe();
}

RefTargetHandle FakeOrvoLight::GetReference(const int i) {
    return i == 1 ? mGeometry : WithParamBlock<Object>::GetReference(i);
}

void FakeOrvoLight::SetReference(const int i, RefTargetHandle target) {
    if (i == 1) {
        mGeometry = dynamic_cast<GeomObject*>(target);
    } else {
        WithParamBlock<Object>::SetReference(i, target);
    }
}

} // namespace MaxStandIn

namespace MaxStandIn {
namespace {

/// The particle class reads its point sizes from 51 to 53 where the grid classes keep a shading mode (52).
ParamBlockDesc2& emberonBlock(const bool particles) {
    const auto make = [](const bool withPointSizes) {
        auto* d = new ParamBlockDesc2(EmberonFD::PARAM_BLOCK_ID, L"emberonFD", 0, nullptr, 0);
        struct Int {
            ParamID id;
            int value, low, high;
        };
        // Render mode (7) and volume mode (289) have declared ranges; the others are switches and
        // channel choices.
        const Int ints[] = {{1, 0, 0, 100}, {6, 0, 0, 2},    {7, 0, 0, 4},    {20, 0, 0, 1},  {23, 0, 0, 1},
                            {25, 0, 0, 1},  {49, 0, 0, 100}, {50, 1, 0, 100}, {57, 0, 0, 1},  {124, 0, 0, 1},
                            {125, 0, 0, 1}, {126, 0, 0, 1},  {289, 0, 0, 6},  {496, 0, 0, 1}};
        for (const Int& i : ints) {
            d->AddParam(i.id, L"int", TYPE_INT, 0, 0).Default(i.value).Range(i.low, i.high);
        }
        const std::pair<ParamID, float> floats[] = {{4, 0.f},  {5, 1.f},   {8, 1.f},  {9, 0.5f},
                                                    {10, 1.f}, {11, 0.5f}, {14, 1.f}, {35, 100.f},
                                                    {37, 1.f}, {51, 1.f},  {53, 1.f}, {442, 100.f}};
        for (auto [id, value] : floats) {
            d->AddParam(id, L"float", TYPE_FLOAT, 0, 0).Default(value);
        }
        if (withPointSizes) {
            d->AddParam(52, L"float", TYPE_FLOAT, 0, 0).Default(1.f);
        } else {
            d->AddParam(52, L"int", TYPE_INT, 0, 0).Default(0).Range(0, 2);
        }
        d->AddParam(3, L"color", TYPE_RGBA, 0, 0).Default(Color(1.f, 1.f, 1.f));
        d->AddParam(21, L"map", TYPE_TEXMAP, 0, 0);
        d->AddParam(58, L"map", TYPE_TEXMAP, 0, 0);
        return d;
    };
    static ParamBlockDesc2* particleDesc = make(true);
    static ParamBlockDesc2* gridDesc = make(false);
    return particles ? *particleDesc : *gridDesc;
}

/// A copy of the fake's channels, recording its release in the fake's log.
class ChannelSource : public EmberonFD::IChannelSource {
public:
    ChannelSource(CallLog& log, const std::map<std::string, std::pair<int, std::vector<float>>>& channels,
                  const int count)
        : mLog(log)
        , mChannels(channels)
        , mCount(count) {}
    bool HasData() override { return mCount > 0; }
    int ParticleCount() override { return mCount; }
    bool HasChannel(const char* name) override { return name && mChannels.count(name) > 0; }
    const float* GetChannel(const char* name, int& components) override {
        const auto found = name ? mChannels.find(name) : mChannels.end();
        if (found == mChannels.end()) {
            components = 0;
            return nullptr;
        }
        components = found->second.first;
        return found->second.second.data();
    }
    void Release() override {
        mLog.record(L"ReleaseChannels");
        delete this;
    }

private:
    CallLog& mLog;
    std::map<std::string, std::pair<int, std::vector<float>>> mChannels;
    int mCount;
};

} // namespace

void FakeEmberonGrid::Evaluate(const Point3&, int, int, float out[9]) {
    std::copy(sample, sample + 9, out);
}

BOOL FakeEmberonGrid::GetTransform(Matrix3& out) {
    if (!hasTransform) {
        return FALSE;
    }
    out = tm;
    return TRUE;
}

void FakeEmberonGrid::GetResolution(int& x, int& y, int& z) {
    x = resolution[0];
    y = resolution[1];
    z = resolution[2];
}

FakeEmberonFD::FakeEmberonFD(const Class_ID id)
    : WithParamBlock<GeomObject>(emberonBlock(id == EmberonFD::PARTICLE_CLASS_ID))
    , mId(id) {}

void* FakeEmberonFD::GetInterface(const ULONG id) {
    switch (id) {
    case EmberonFD::I_VERSION:
        return static_cast<EmberonFD::IVersion*>(this);
    case EmberonFD::I_PARTICLES:
        return particlesOn ? static_cast<EmberonFD::IParticles*>(this) : nullptr;
    case EmberonFD::I_FOAM_GRID:
        return foamGridOn ? static_cast<EmberonFD::IGridSource*>(&mFoam) : nullptr;
    case EmberonFD::I_VOLUME_GRID:
        return volumeGridOn ? static_cast<EmberonFD::IGridSource*>(&mVolume) : nullptr;
    case EmberonFD::I_INTERACTIVE:
        return interactiveOn ? static_cast<EmberonFD::IInteractive*>(&mInteractive) : nullptr;
    default:
        return GeomObject::GetInterface(id);
    }
}

EmberonFD::IChannelSource* FakeEmberonFD::GetChannelSource(INode*) {
    record(L"GetChannelSource");
    return channels.empty() ? nullptr : new ChannelSource(*this, channels, particleCount);
}

void FakeEmberonFD::Interactive::Begin(const double t, const int on, const int motionBlur, const double shutterOpen,
                                       const double shutterClose) {
    mLog.record(mPrefix + L"Begin " + std::to_wstring(int(t)) + L" " + std::to_wstring(on) + L" " +
                std::to_wstring(motionBlur) + L" " + std::to_wstring(int(shutterOpen)) + L" " +
                std::to_wstring(int(shutterClose)));
}

namespace {

/// A vector's item `i`, or null outside it.
template <typename T> const T* itemAt(const std::vector<T>& items, const int i) {
    return i >= 0 && size_t(i) < items.size() ? &items[size_t(i)] : nullptr;
}

} // namespace

BaseInterface* FakeStrandObject::GetInterface(const Interface_ID id) {
    return id == STRAND_INTERFACE_ID ? static_cast<Strands::IStrandSource*>(this) : GeomObject::GetInterface(id);
}

int FakeStrandObject::NumSegments(const int strand) {
    const Strand* s = itemAt(strands, strand);
    return s ? int(s->segments.size()) : 0;
}

int FakeStrandObject::NumChannels(const int strand) {
    const Strand* s = itemAt(strands, strand);
    return s ? int(s->channels.size()) : 0;
}

Strands::Segment FakeStrandObject::GetSegment(const int strand, const int segment) {
    record(L"GetSegment " + std::to_wstring(strand) + L" " + std::to_wstring(segment));
    const Strand* s = itemAt(strands, strand);
    const Strands::Segment* found = s ? itemAt(s->segments, segment) : nullptr;
    return found ? *found : Strands::Segment{};
}

const FakeStrandObject::Channel* FakeStrandObject::channel(const int strand, const int index) const {
    const Strand* s = itemAt(strands, strand);
    return s ? itemAt(s->channels, index) : nullptr;
}

float FakeStrandObject::EvalChannel(const int strand, const int index, const float u) {
    record(L"EvalChannel " + std::to_wstring(strand) + L" " + std::to_wstring(index) + L" " + std::to_wstring(u));
    const Channel* c = channel(strand, index);
    return c ? c->root + (c->tip - c->root) * u : 0.f;
}

float FakeStrandObject::GetChannelBase(const int strand, const int index) {
    const Channel* c = channel(strand, index);
    return c ? c->base : 0.f;
}

void* FakeElementObject::GetInterface(const ULONG id) {
    if (id == I_ELEMENT_GROUPS) {
        return static_cast<Elements::IElementGroups*>(this);
    }
    if (id == I_ELEMENT_MAPPING) {
        return static_cast<Elements::IElementMapping*>(this);
    }
    return GeomObject::GetInterface(id);
}

ObjectState FakeElementObject::Eval(const TimeValue t) {
    record(L"Eval " + std::to_wstring(t));
    auto at = steps.upper_bound(t);
    if (at != steps.begin()) {
        --at;
    }
    mCurrent = at != steps.end() ? at->second : Groups{};
    return ObjectState(this);
}

int FakeElementObject::NumElements(const int group) {
    const auto* g = itemAt(mCurrent, group);
    return g ? int(g->size()) : 0;
}

Elements::Element FakeElementObject::GetElement(const int group, const int element) {
    const auto* g = itemAt(mCurrent, group);
    const Elements::Element* found = g ? itemAt(*g, element) : nullptr;
    return found ? *found : Elements::Element{};
}

Point3 FakeElementObject::GetUVW(const int group, const int element, const int channel) {
    const auto found = uvw.find(channel);
    const auto* g = found != uvw.end() ? itemAt(found->second, group) : nullptr;
    const Point3* p = g ? itemAt(*g, element) : nullptr;
    return p ? *p : Point3(0.f, 0.f, 0.f);
}

} // namespace MaxStandIn
