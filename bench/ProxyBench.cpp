// The full-mesh viewport build of an animated proxy (1M vertices, 2M faces, blended half way between two samples)
// against its floor: the mesh-file stand-in reading the same two samples, then a plain lerp of the positions.
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyClassDesc.h"

#include "vantor/files/IMeshFile.h"
#include "vantor/files/MeshSample.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 SIDE = 1000; // 1000 x 1000 vertices, 2 x 999 x 999 faces

/// A grid whose height moves between its two samples.
class MovingGrid : public Vantor::Io::IMesh {
public:
    f64 startTimeUs() const override { return 0.; }
    // One sample step is 160 of 3ds Max's 4800 ticks a second, in microseconds: 160 / 0.0048 =
    // 33333.3. Sample 0 lies at tick 0 and sample 1 at tick 160.
    f64 timeStepUs() const override { return 160. / 0.0048; }
    i32 sampleCount() const override { return 2; }
    f64 units() const override { return 0.; }
    String objectName() const override { return u"Grid"; }
    String materialName() const override { return u"[none]"; }
    AxisBox boundingBox(const i32 sample) override {
        return AxisBox{{0.f, 0.f, 0.f}, {f32(SIDE), f32(SIDE), f32(sample)}};
    }
    Stack<Pos> pointCloud(i32, f32) override { return {}; }
    bool readSample(const i32 sample, Vantor::Io::IMeshSnapshotReceiver& receiver) override {
        Vantor::Io::MeshSnapshot mesh;
        mesh.positions.reserve(SIDE * SIDE);
        // Vertices go row by row, so that vertex (x, y) has index y * SIDE + x, which the faces
        // below rely on.
        for (i32 y = 0; y < SIDE; ++y) {
            for (i32 x = 0; x < SIDE; ++x) {
                // Sample 0 is flat; in sample 1 the heights run from 0 to 6, e.g. 1 at (3, 5),
                // since 8 % 7 = 1.
                mesh.positions.push(Pos(f32(x), f32(y), f32(sample) * f32((x + y) % 7)));
            }
        }
        mesh.normals = {{0.f, 0.f, 1.f}};
        mesh.faces.reserve(2 * (SIDE - 1) * (SIDE - 1));
        // Stopping one short of SIDE keeps the far corner in range: the last cell has a = 998998
        // and its far corner is 999999, the last vertex.
        for (i32 y = 0; y + 1 < SIDE; ++y) {
            for (i32 x = 0; x + 1 < SIDE; ++x) {
                const u32 a = u32(y * SIDE + x);
                for (const u32 corners : {0u, 1u}) {
                    Vantor::Io::MeshFace& face = mesh.faces.emplace();
                    face.vertices[0] = a;
                    // Both triangles share the diagonal from a to a + SIDE + 1 and wind
                    // counter-clockwise seen from +z, as the normal points: cell 0 gives (0, 1,
                    // 1001) and (0, 1001, 1000).
                    face.vertices[1] = corners == 0 ? a + 1 : a + u32(SIDE) + 1;
                    face.vertices[2] = corners == 0 ? a + u32(SIDE) + 1 : a + u32(SIDE);
                }
            }
        }
        mesh.sendTo(receiver);
        return true;
    }
};

/// The proxy file, written once per run.
const Tulmar::Io::Path& gridFile() {
    // The first call builds and saves the grid. Both benchmarks make that call before their timed
    // loop, so the writing is not measured.
    static const Tulmar::Io::Path path = [] {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("vantor-proxy-bench-" + std::to_string(getpid()) + ".vgeo");
        const Tulmar::Io::Path at(String::fromUtf8(file.string()));
        MovingGrid grid;
        Vantor::Io::IMeshFile::create(at, 0, Vantor::Io::getSystemFileSystem())->save(grid);
        std::atexit([] { std::filesystem::remove(gridFile().toStd()); });
        return at;
    }();
    return path;
}

void BM_ProxyFullMeshViewportBuild(benchmark::State& state) {
    auto* const proxy = static_cast<Proxy*>(proxyClassDesc().Create());
    proxy->GetParamBlock(0)->SetValue(PROXY_PREVIZ_TYPE, 0, 3);
    proxy->GetParamBlock(0)->SetValue(PROXY_FILENAME, 0, gridFile().genericStr().toWide().c_str());
    for (auto _ : state) {
        // Unloading first makes each iteration build anew instead of finding the previous one's
        // mesh.
        proxy->unload();
        // Tick 80 is half of the 160-tick sample step, so two samples must be blended; the
        // baseline's weight of 0.5 matches it and has to change with it.
        proxy->updateViewportCache(80);
        benchmark::DoNotOptimize(proxy->getViewportMesh().verts.data());
    }
    state.counters["vertices"] = f64(proxy->getViewportMesh().getNumVerts());
    proxy->DeleteThis();
}
BENCHMARK(BM_ProxyFullMeshViewportBuild)->Unit(benchmark::kMillisecond);

void BM_ProxyBlendBaseline(benchmark::State& state) {
    const AutoPtr<Vantor::Io::IMeshFile> file =
        Vantor::Io::IMeshFile::create(gridFile(), 0, Vantor::Io::getSystemFileSystem());
    // Kept across iterations, so that only the first resize allocates.
    std::vector<Pos> blended;
    for (auto _ : state) {
        Vantor::Io::MeshSnapshot first;
        Vantor::Io::MeshSnapshot second;
        file->readSample(0, first);
        file->readSample(1, second);
        blended.resize(size_t(first.positions.size()));
        for (i32 i = 0; i < first.positions.size(); ++i) {
            // Both samples have the same vertices in the same order, so one index serves both:
            // heights 0 and 6 blend to 3.
            blended[size_t(i)] = first.positions[i] + (second.positions[i] - first.positions[i]) * 0.5f;
        }
        benchmark::DoNotOptimize(blended.data());
    }
}
BENCHMARK(BM_ProxyBlendBaseline)->Unit(benchmark::kMillisecond);

} // namespace
