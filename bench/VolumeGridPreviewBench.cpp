// The volume grid's preview cache of a 200³ float grid (resampled onto 100³ cells), against a plain loop that reads
// the same grid and samples the same cell centres with OpenVDB's sampler, and the cache's re-map against its build.
#include "VantorMaxUtils/VolumeGrid/VolumeGridPreview.h"

#include "VantorMaxShared/scatter/HsvColor.h"

#include <benchmark/benchmark.h>
#include <openvdb/openvdb.h>
#include <openvdb/tools/Interpolation.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 SIZE = 200;
/// Values reach 1; this scale turns them into up to 3000 K, most cells above the blackbody cut-off.
constexpr f32 TEMPERATURE_SCALE = 3000.f;

f64 seconds(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
}

/// A 200³ grid named "density" whose values rise smoothly from 0 to 1 along the diagonal, written once per run.
class DensityFile {
public:
    DensityFile()
        : mPath(std::filesystem::temp_directory_path() / ("vantor-vg-bench-" + std::to_string(getpid())) /
                "density.vdb") {
        openvdb::initialize();
        std::filesystem::create_directories(mPath.parent_path());
        auto grid = openvdb::FloatGrid::create(0.f);
        grid->setName("density");
        openvdb::FloatGrid::Accessor access = grid->getAccessor();
        for (i32 z = 0; z < SIZE; ++z) {
            for (i32 y = 0; y < SIZE; ++y) {
                for (i32 x = 0; x < SIZE; ++x) {
                    access.setValue(openvdb::Coord(x, y, z), f32(x + y + z + 1) / f32(3 * SIZE));
                }
            }
        }
        openvdb::io::File file(mPath.string());
        file.write({grid});
        file.close();
    }
    ~DensityFile() { std::filesystem::remove_all(mPath.parent_path()); }

    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

const DensityFile& densityFile() {
    static const DensityFile file;
    return file;
}

ChannelDataMapping densityChannel(const i32 mode) {
    ChannelDataMapping channel;
    channel.enabled = true;
    channel.gridPresent = 1;
    channel.gridName = u"density";
    channel.mappingMode = mode;
    channel.gradient.addStop(Scatter::rgbToHsv(Rgb(1.f, 0.f, 0.f)), 0.f);
    channel.gradient.addStop(Scatter::rgbToHsv(Rgb(1.f, 1.f, 0.f)), 1.f);
    return channel;
}

/// Reads the grid and samples it at the cache's cell centres, summing as the cache does.
f64 plainSamplingLoop(const std::filesystem::path& path, const PreviewChannelCache& cache) {
    const auto start = std::chrono::steady_clock::now();
    openvdb::io::File file(path.string());
    file.open();
    const openvdb::FloatGrid::ConstPtr grid = openvdb::gridConstPtrCast<openvdb::FloatGrid>(file.readGrid("density"));
    file.close();
    const openvdb::tools::GridSampler<openvdb::FloatGrid, openvdb::tools::BoxSampler> sampler(*grid);
    const std::array<i32, 3>& n = cache.resolution;
    f32 sum = 0.f;
    for (i32 z = 0; z < n[2]; ++z) {
        for (i32 y = 0; y < n[1]; ++y) {
            for (i32 x = 0; x < n[0]; ++x) {
                const i32 cell[3] = {x, y, z};
                openvdb::Vec3d p;
                for (i32 axis = 0; axis < 3; ++axis) {
                    const f32 u = (f32(cell[axis]) + 0.5f) / f32(n[axis]);
                    p[axis] = u * (cache.box.max[axis] - cache.box.min[axis]) + cache.box.min[axis];
                }
                sum += sampler.wsSample(p);
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    return seconds(start);
}

/// Targets: counter "ratio", a build of the cache over the plain loop (both run in every iteration), at most 2; and
/// counter "remapRatio", a re-map after a changed mapping over a build, at most 0.2. Argument: the mapping mode.
void BM_VolumeGridPreviewCache(benchmark::State& state) {
    const std::filesystem::path& path = densityFile().path();
    VolumeGridFrame frame;
    frame.valid = true;
    frame.file1 = Io::Path::fromNative(path.string());
    const AxisBox noBox;
    ChannelDataMapping channel = densityChannel(i32(state.range(0)));
    PreviewChannelCache cache;
    f64 build = 0.;
    f64 plain = 0.;
    f64 remap = 0.;
    for (auto _ : state) {
        cache.reset();
        const auto start = std::chrono::steady_clock::now();
        buildChannelCache(cache, channel, NONE, 7, {frame, noBox, false}, TEMPERATURE_SCALE);
        const f64 built = seconds(start);
        build += built;
        state.SetIterationTime(built);
        plain += plainSamplingLoop(path, cache);
        channel.mappingScale = channel.mappingScale == 1.f ? 2.f : 1.f;
        const auto remapStart = std::chrono::steady_clock::now();
        buildChannelCache(cache, channel, NONE, 7, {frame, noBox, false}, TEMPERATURE_SCALE);
        remap += seconds(remapStart);
        benchmark::DoNotOptimize(cache.mappedSums.back());
    }
    const f64 perIteration = 1e3 / f64(state.iterations());
    state.counters["cells"] = f64(cache.cellCount());
    state.counters["buildMs"] = build * perIteration;
    state.counters["plainMs"] = plain * perIteration;
    state.counters["remapMs"] = remap * perIteration;
    state.counters["ratio"] = build / plain;
    state.counters["remapRatio"] = remap / build;
}
BENCHMARK(BM_VolumeGridPreviewCache)
    ->ArgName("mode")
    ->Arg(ChannelDataMapping::RAW)
    ->Arg(ChannelDataMapping::GRADIENT)
    ->Arg(ChannelDataMapping::BLACKBODY)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
