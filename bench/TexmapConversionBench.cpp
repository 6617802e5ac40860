// The texmap conversion's targets: the generic adapter's colour evaluation per shading point within
// twice the cost of the same map's own evaluation on a prebuilt host shade context, and cached
// conversions from 8 threads at least 4 times the single thread's rate. Every conversion of one map
// takes a reference on that one map, so threads converting one map share that reference count;
// with a map per thread only the cache's lock is shared.

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/ShadeContextPoint.h"
#include "maxsdk/StdMaps.h"
#include "maxsdk/StdMtls.h"
#include "maxsdk/TexmapFake.h"

#include "vantor/scene/SettableShadeContext.h"

#include <benchmark/benchmark.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

Texmap* hostChecker() {
    static Texmap* const checker = [] {
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == CHECKER_CLASS_ID) {
                return static_cast<Texmap*>(cd->Create(FALSE));
            }
        }
        return static_cast<Texmap*>(nullptr);
    }();
    return checker;
}

TexmapToIMapConverter& converter() {
    static TexmapToIMapConverter made([] {
        TexmapToIMapConverter::Options options;
        options.time = 0;
        return options;
    }());
    return made;
}

} // namespace

static void checkerOwnColor(benchmark::State& state) {
    Texmap* checker = hostChecker();
    MaxStandIn::PointShadeContext sc;
    float u = 0.f;
    for (auto _ : state) {
        u = u > 1.f ? 0.f : u + 0.001f;
        sc.setUVW(Point3(u, 0.3f, 0.f), 1);
        benchmark::DoNotOptimize(checker->EvalColor(sc));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(checkerOwnColor);

static void checkerAdapterColor(benchmark::State& state) {
    const SharedPtr<IMap> adapter = converter().convert(hostChecker(), nullptr, true);
    SettableShadeContext point;
    float u = 0.f;
    for (auto _ : state) {
        u = u > 1.f ? 0.f : u + 0.001f;
        point.channels[1].uvw = Pos(u, 0.3f, 0.f);
        benchmark::DoNotOptimize(adapter->evalColorImpl(point, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(checkerAdapterColor);

static void cachedConvert(benchmark::State& state) {
    static MaxStandIn::FakeTexmap map;
    converter().convert(&map, nullptr, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter().convert(&map, nullptr, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cachedConvert)->Threads(1)->Threads(8)->UseRealTime();

static void cachedConvertOwnMap(benchmark::State& state) {
    static MaxStandIn::FakeTexmap maps[8];
    MaxStandIn::FakeTexmap* map = &maps[state.thread_index() % 8];
    converter().convert(map, nullptr, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter().convert(map, nullptr, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(cachedConvertOwnMap)->Threads(1)->Threads(8)->UseRealTime();
