// The host's scene build against the scene's size: grids of instanced spheres and boxes (GridScene.h) built from
// their description as the host builds one, at 1 000, 10 000 and 100 000 nodes, with names given and with the host's
// default names. Each iteration builds the 1 000-node grid too, so that its cost per node, measured in the same run,
// is the peer; counter "ratio" is the cost per node over the peer's (goal: at most 1.5 at 100 000 nodes).
#include "GridScene.h"

#include "SceneDescription.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Scene.h"
#include "maxsdk/StdMtls.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Tulmar;

namespace {

constexpr i32 PEER_NODES = 1000;

ClassDirectory& hostClasses() {
    static ClassDirectory* const classes = [] {
        auto* made = new ClassDirectory();
        MaxStandIn::registerSceneClasses(*made);
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            made->addClass(cd);
        }
        return made;
    }();
    return *classes;
}

/// The seconds the host takes to build `text` into an empty scene; the scene is emptied again afterwards.
f64 buildSeconds(const std::string& text, benchmark::State& state) {
    MaxStandIn::resetScene();
    f64 seconds = 0.;
    {
        MaxStandIn::Scene scene;
        const auto start = std::chrono::steady_clock::now();
        const std::string error = MaxHost::buildSceneFromJson(text, hostClasses(), scene);
        seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        }
        MaxStandIn::resetScene();
    }
    return seconds;
}

/// Arguments: the node count; 1 for named nodes, 0 for default names.
void hostSceneBuild(benchmark::State& state) {
    const i32 nodes = i32(state.range(0));
    const bool named = state.range(1) != 0;
    const std::string text = Bench::gridScene(nodes, named, Bench::HOST_CLASSES);
    const std::string peer = Bench::gridScene(PEER_NODES, named, Bench::HOST_CLASSES);
    f64 ours = 0.;
    f64 peers = 0.;
    for (auto _ : state) {
        const f64 seconds = buildSeconds(text, state);
        ours += seconds;
        peers += buildSeconds(peer, state);
        state.SetIterationTime(seconds);
    }
    const f64 n = f64(std::max<i64>(state.iterations(), 1));
    state.counters["usPerNode"] = 1e6 * ours / n / f64(nodes);
    state.counters["peerUsPerNode"] = 1e6 * peers / n / f64(PEER_NODES);
    state.counters["ratio"] = (ours / f64(nodes)) / (peers / f64(PEER_NODES));
}
BENCHMARK(hostSceneBuild)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace
