// A 3ds Max light evaluated through the light adapter against the same light's Illuminate called directly on a
// prebuilt shade context: the adapter's shade context, colour conversion and response query must stay within twice
// the direct call.
#include "VantorMax/parsers/LightShadeContexts.h"
#include "VantorMax/parsers/MaxLight.h"

#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Light.h"
#include "maxsdk/LightObjDesc.h"

#include "vantor/scene/SettableShadeContext.h"

#include <benchmark/benchmark.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A light straight above every point, white, full strength.
class TrivialDescriptor final : public ObjLightDesc {
public:
    using ObjLightDesc::ObjLightDesc;
    int Update(TimeValue, const ::RendContext&, RenderGlobalContext*, BOOL, BOOL) override { return 1; }
    BOOL Illuminate(ShadeContext&, Point3&, Color& color, Point3& dir, float& dotNL, float& diffuseCoef) override {
        color = Color(1.f, 1.f, 1.f);
        dir = Point3(0.f, 0.f, 1.f);
        dotNL = diffuseCoef = 1.f;
        return TRUE;
    }
};

class TrivialLight final : public StdLight {
public:
    ObjLightDesc* CreateLightDesc(INode* node, BOOL) override { return new TrivialDescriptor(node); }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* const copy = new TrivialLight();
        copySettingsTo(*copy, remap);
        return copy;
    }
};

SettableShadeContext litPoint() {
    SettableShadeContext point;
    point.kindValue = IShadeContext::SURFACE;
    point.response.weight = 1.f;
    point.response.components[0] = Rgb(0.5f, 0.5f, 0.5f, 1.f);
    return point;
}

INode* lightNode() {
    static INode* const node = GetCOREInterface()->CreateObjectNode(new TrivialLight());
    return node;
}

void BM_MaxLightAdapter(benchmark::State& state) {
    auto* const light = static_cast<GenLight*>(lightNode()->GetObjectRef());
    const MaxLight adapter(light, MaxAdapterContext(), lightNode(), 0, true, 1.f);
    const SettableShadeContext point = litPoint();
    for (auto _ : state) {
        benchmark::DoNotOptimize(adapter.illuminate(point));
    }
}
BENCHMARK(BM_MaxLightAdapter);

void BM_DirectIlluminate(benchmark::State& state) {
    TrivialDescriptor trivial(lightNode());
    // Called as a renderer calls a light's descriptor, through its base: a call the compiler cannot see through,
    // as the adapter's is, rather than the descriptor's body inlined and cut down to the one output read here.
    ObjLightDesc* descriptor = &trivial;
    benchmark::DoNotOptimize(descriptor);
    const SettableShadeContext point = litPoint();
    LightSurfaceShadeContext context(point, TexmapToIMapConverter::ShadeContextSettings(), 0, false);
    for (auto _ : state) {
        Point3 normal = context.Normal();
        Color color;
        Point3 dir;
        float dotNL = 0.f;
        float diffuseCoef = 0.f;
        benchmark::DoNotOptimize(descriptor->Illuminate(context, normal, color, dir, dotNL, diffuseCoef));
        benchmark::DoNotOptimize(color);
    }
}
BENCHMARK(BM_DirectIlluminate);

} // namespace
