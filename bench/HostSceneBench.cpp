// The host's scene build against the scene's size: grids of instanced spheres and boxes (GridScene.h) built from
// their description as the host builds one, at 1 000, 10 000 and 100 000 nodes, with names given and with the host's
// default names, and released again as the host releases its scene at exit. Each iteration builds and releases the
// 1 000-node grid too, so that its costs per node, measured in the same run, are the peers; counters "ratio" and
// "releaseRatio" are the build's and the release's cost per node over the peer's (goal for both: at most 1.5 at
// 100 000 nodes); "allocsPerNode" counts the heap blocks the build takes per node (flat: no hidden per-node growth).
//
// Each release's time includes the heap's deferred work on the blocks it freed (malloc_trim): without it the peer,
// released right after the large grid, paid for coalescing and unmapping the large scene's memory (6.0 / 4.0 us a
// node instead of about 1) and the ratio read 0.3.
//
// Measured on 15 cores, alternating rounds of the same binary with the stand-in library before and after the release's
// fixes (targets a delete orphans go depth first, so that a node goes with its controllers in one pass over their
// memory; the dependents' index and the node names in one open-addressed table, a node's name entry found by the
// node), release per node at 100 000 nodes, default names / names given, before the deferred heap work was counted
// (load 1.6-2.0): 4.3-4.5 / 4.4-4.5 us before, 1.64-1.70 / 1.56-1.63 us after. With it counted (load 0.8-1.0):
// 2.1-2.2 / 2.05-2.07 us against the peer's 1.5-1.6 / 1.4-1.6 us, releaseRatio 1.28-1.34 / 1.28-1.38; the build's
// ratio 1.14-1.16. What grows from 1 000 to 100 000 nodes is the allocator and the caches, not the stand-in's work:
// per node the release does the same steps at any size, but the large scene (the build takes 165-185 heap blocks a
// node) is far larger than the 32 MB cache, and about 45 % of a large release's samples are in glibc's free
// (malloc_consolidate, unlink_chunk). Plain malloc/free of 40 blocks a node, apart from any scene, frees in
// allocation order at 0.18 -> 0.26 us a node (1k -> 100k) but shuffled at 0.37 -> 4.1 us.
#include "AllocationCount.h"
#include "GridScene.h"

#include "SceneDescription.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Scene.h"
#include "maxsdk/StdMtls.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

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

using Clock = std::chrono::steady_clock;

f64 secondsSince(const Clock::time_point start) {
    return std::chrono::duration<f64>(Clock::now() - start).count();
}

/// What one scene costs the host: its build from the description into an empty scene, and its release as the host
/// releases a scene at exit (the scene's objects, then the nodes).
struct HostSeconds {
    f64 build = 0.;
    f64 release = 0.;
    /// The heap blocks the build took (the release gives as many back).
    i64 allocations = 0;
};

HostSeconds hostSeconds(const std::string& text, benchmark::State& state) {
    MaxStandIn::resetScene();
    HostSeconds seconds;
    MaxStandIn::Scene scene;
    const i64 allocationsBefore = Bench::heapAllocations();
    const Clock::time_point start = Clock::now();
    const std::string error = MaxHost::buildSceneFromJson(text, hostClasses(), scene);
    seconds.build = secondsSince(start);
    seconds.allocations = Bench::heapAllocations() - allocationsBefore;
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
    }
    const Clock::time_point releaseStart = Clock::now();
    scene.clear();
    MaxStandIn::resetScene();
    // The heap's deferred work on the freed blocks (coalescing them, handing pages back) belongs to this release,
    // not to whatever allocates next: the peer's figures would otherwise carry the large scene's.
    malloc_trim(0);
    seconds.release = secondsSince(releaseStart);
    return seconds;
}

/// Arguments: the node count; 1 for named nodes, 0 for default names.
void hostSceneBuild(benchmark::State& state) {
    const i32 nodes = i32(state.range(0));
    const bool named = state.range(1) != 0;
    const std::string text = Bench::gridScene(nodes, named, Bench::HOST_CLASSES);
    const std::string peer = Bench::gridScene(PEER_NODES, named, Bench::HOST_CLASSES);
    HostSeconds ours;
    HostSeconds peers;
    for (auto _ : state) {
        const HostSeconds seconds = hostSeconds(text, state);
        const HostSeconds peerSeconds = hostSeconds(peer, state);
        ours.build += seconds.build;
        ours.release += seconds.release;
        ours.allocations += seconds.allocations;
        peers.build += peerSeconds.build;
        peers.release += peerSeconds.release;
        state.SetIterationTime(seconds.build);
    }
    const f64 n = f64(std::max<i64>(state.iterations(), 1));
    state.counters["usPerNode"] = 1e6 * ours.build / n / f64(nodes);
    state.counters["peerUsPerNode"] = 1e6 * peers.build / n / f64(PEER_NODES);
    state.counters["ratio"] = (ours.build / f64(nodes)) / (peers.build / f64(PEER_NODES));
    state.counters["releaseUsPerNode"] = 1e6 * ours.release / n / f64(nodes);
    state.counters["peerReleaseUsPerNode"] = 1e6 * peers.release / n / f64(PEER_NODES);
    state.counters["allocsPerNode"] = f64(ours.allocations) / n / f64(nodes);
    state.counters["releaseRatio"] = (ours.release / f64(nodes)) / (peers.release / f64(PEER_NODES));
}
BENCHMARK(hostSceneBuild)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace
