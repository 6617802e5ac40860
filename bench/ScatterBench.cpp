// The scatter's two hot paths against their floors: the distribution triangle records of a 1,000,000-face mesh
// with two map channels against the copy with specified normals alone (within 2x), and the instance record over
// 1,000,000 instances against the core's own transform (within 1.2x).
#include "VantorMaxShared/scatter/ScatterRecompute.h"
#include "VantorMaxUtils/Scatter/DistributionTriangles.h"

#include "strewcore/StrewCore.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace Tulmar;
using namespace Tulmar::Scatter;

namespace {

constexpr int CELLS = 708; // 2 x 708 x 708 = 1,002,528 faces

/// A grid in the XY plane with texture coordinates in channels 1 and 2.
const Mesh& gridMesh() {
    static const Mesh mesh = [] {
        Mesh m;
        const int side = CELLS + 1;
        m.setNumVerts(side * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                m.setVert(y * side + x, float(x), float(y), 0.f);
            }
        }
        m.setNumFaces(2 * CELLS * CELLS);
        m.setNumMaps(3);
        for (const int channel : {1, 2}) {
            m.setNumMapVerts(channel, side * side);
            m.setNumMapFaces(channel, 2 * CELLS * CELLS);
            for (int v = 0; v < side * side; ++v) {
                m.mapVerts(channel)[v] = Point3(float(v % side) / float(side), float(v / side) / float(side), 0.f);
            }
        }
        for (int y = 0; y < CELLS; ++y) {
            for (int x = 0; x < CELLS; ++x) {
                const int v = y * side + x;
                const int f = 2 * (y * CELLS + x);
                m.faces[size_t(f)].setVerts(v, v + 1, v + side + 1);
                m.faces[size_t(f + 1)].setVerts(v, v + side + 1, v + side);
                for (const int channel : {1, 2}) {
                    m.mapFaces(channel)[f].setTVerts(v, v + 1, v + side + 1);
                    m.mapFaces(channel)[f + 1].setTVerts(v, v + side + 1, v + side);
                }
            }
        }
        return m;
    }();
    return mesh;
}

/// The process's page faults so far, to show how much of a side's time is first touches of fresh memory.
double pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

void BM_ScatterTriangleRecords(benchmark::State& state) {
    const Mesh& mesh = gridMesh();
    const double faults = pageFaults();
    for (auto _ : state) {
        DistributionSurface surface;
        Tulmar::Vantor::fillDistributionTriangles(mesh, surface);
        benchmark::DoNotOptimize(surface.triangles.data());
    }
    state.counters["faults"] = benchmark::Counter(pageFaults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScatterTriangleRecords)->Unit(benchmark::kMillisecond);

/// The records' first step alone: the copy with its specified normals.
void BM_ScatterMeshCopyWithNormals(benchmark::State& state) {
    const Mesh& mesh = gridMesh();
    const double faults = pageFaults();
    for (auto _ : state) {
        Mesh copy = mesh;
        MeshNormalSpec* normals = copy.SpecifyNormals();
        normals->SetParent(&copy);
        normals->CheckNormals();
        benchmark::DoNotOptimize(normals);
    }
    state.counters["faults"] = benchmark::Counter(pageFaults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScatterMeshCopyWithNormals)->Unit(benchmark::kMillisecond);

struct Result {
    Config config;
    std::unique_ptr<StrewCore> core;
};

/// A core with one instance on every face of the grid.
const Result& result() {
    static const Result r = [] {
        Result out;
        out.config.maximumCount = 1 << 30;
        out.config.surfaceRandom.count = 1 << 30;
        DistributionSurface& surface = out.config.surfaces.emplace();
        surface.triangles = Tulmar::Vantor::distributionTriangleFrames(gridMesh());
        out.config.models.emplace();
        out.config.transforms.rotation.range = Dir(1.f, 2.f, 3.f);
        out.config.transforms.scale.range = Dir(0.5f);
        out.core = std::make_unique<StrewCore>(Scheduler::highPriorityInstance());
        out.core->compute(out.config, [] { return true; });
        return out;
    }();
    return r;
}

void BM_ScatterInstanceRecords(benchmark::State& state) {
    const Result& r = result();
    for (auto _ : state) {
        for (const InstanceData& instance : r.core->getInstances()) {
            FpInterface::InstanceRecord record;
            fillInstanceRecord(instance, r.core->getTransform(instance, r.config.transforms), record);
            benchmark::DoNotOptimize(record);
        }
    }
    state.counters["instances"] = double(r.core->getInstanceCount());
}
BENCHMARK(BM_ScatterInstanceRecords)->Unit(benchmark::kMillisecond);

void BM_ScatterCoreTransforms(benchmark::State& state) {
    const Result& r = result();
    for (auto _ : state) {
        for (const InstanceData& instance : r.core->getInstances()) {
            AffineTm tm = r.core->getTransform(instance, r.config.transforms);
            benchmark::DoNotOptimize(tm);
        }
    }
}
BENCHMARK(BM_ScatterCoreTransforms)->Unit(benchmark::kMillisecond);

} // namespace
