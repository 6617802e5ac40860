#include "maxsdk/ForeignPluginFakes.h"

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
