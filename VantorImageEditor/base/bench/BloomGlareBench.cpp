// Bloom and glare: how the render core's computation grows from 960 × 540 to 3840 × 2160 (goal: time at most 1.2×
// faster than the pixel count); how much of a 4K computation with the default settings the calling thread works
// itself, its CPU time over the wall time of the call (goal: at most 10 %; the caller is no worker, so while the
// rows run on the workers it waits without using the CPU); and the editor's 4K pipeline (load the renderer-like
// file, compute the beauty's bloom-and-glare layer) against oiiotool extracting the file's RGBA to a PNG (goal:
// ratio at most 1.2). Both sides of each ratio are timed in the same iteration, so a machine busy with other work
// slows both alike.
#include "BenchSupport.h"
#include "RendererLikeExr.h"

#include "base/core/PropertyGroups.h"
#include "base/pipeline/OperatorGraph.h"
#include "vantor/post/BloomGlare.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Bench::Clock;
using Bench::secondsSince;

constexpr i32 ENABLED = 368;

/// Bright spots on a dim gradient, as a rendered image with a few lights in view has.
BitmapImpl<CompressedRgb> brightSpots(const i32 width, const i32 height) {
    BitmapImpl<CompressedRgb> image(width, height);
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            const f32 base = 0.3f * f32(x) / f32(width) + 0.2f * f32(y) / f32(height);
            const bool spot = (x * 7 + y * 13) % 997 == 0;
            image(x, y) = spot ? CompressedRgb(40.f, 30.f, 20.f) : CompressedRgb(base, base, base);
        }
    }
    return image;
}

f64 bloomSeconds(const BitmapImpl<CompressedRgb>& source) {
    BitmapImpl<CompressedRgb> image = source;
    BloomGlareParams params;
    params.enabled = true;
    BloomGlareProgress progress;
    const Clock::time_point start = Clock::now();
    computeBloomAndGlare(ImageOperatorsFlag::MULTITHREADED, image, params, CameraData(), progress);
    return secondsSince(start);
}

void bloomGlareGrowth(benchmark::State& state) {
    const BitmapImpl<CompressedRgb> small = brightSpots(960, 540);
    const BitmapImpl<CompressedRgb> large = brightSpots(3840, 2160);
    f64 smallTime = 0.0;
    f64 largeTime = 0.0;
    for (auto _ : state) {
        smallTime += bloomSeconds(small);
        const f64 t = bloomSeconds(large);
        largeTime += t;
        state.SetIterationTime(t);
    }
    const f64 n = f64(state.iterations());
    state.counters["960x540_ms"] = 1e3 * smallTime / n;
    state.counters["3840x2160_ms"] = 1e3 * largeTime / n;
    // Time growth divided by pixel growth (16).
    state.counters["ratio"] = largeTime / smallTime / 16.0;
}

f64 threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return f64(now.tv_sec) + 1e-9 * f64(now.tv_nsec);
}

void bloomGlareSerialShare(benchmark::State& state) {
    const BitmapImpl<CompressedRgb> source = brightSpots(3840, 2160);
    BloomGlareParams params;
    params.enabled = true;
    f64 wall = 0.0;
    f64 caller = 0.0;
    for (auto _ : state) {
        BitmapImpl<CompressedRgb> image = source;
        BloomGlareProgress progress;
        const f64 cpuStart = threadCpuSeconds();
        const Clock::time_point start = Clock::now();
        computeBloomAndGlare(ImageOperatorsFlag::MULTITHREADED, image, params, CameraData(), progress);
        const f64 seconds = secondsSince(start);
        caller += threadCpuSeconds() - cpuStart;
        wall += seconds;
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(image.data());
    }
    const f64 n = f64(std::max<i64>(state.iterations(), 1));
    state.counters["total_ms"] = 1e3 * wall / n;
    state.counters["calling_thread_ms"] = 1e3 * caller / n;
    state.counters["serial_share"] = caller / wall;
}

/// Load, then the beauty's layer, as the editor does when a file with bloom and glare on opens.
f64 pipelineSeconds(OperatorGraph& graph, Settings& settings, const std::string& file, benchmark::State& state) {
    const Clock::time_point start = Clock::now();
    settings.setValue(ENABLED, Property(false));
    graph.load.load({}, {Io::Path::fromNative(file)});
    if (!graph.load.wait()) {
        state.SkipWithError("The file did not load.");
    }
    settings.setValue(ENABLED, Property(true));
    graph.bloomGlare.setElement({String(), ElementInfo::RGBA, 0});
    if (!graph.bloomGlare.wait()) {
        state.SkipWithError("The layer was not computed.");
    }
    return secondsSince(start);
}

void pipelineAgainstOiiotool(benchmark::State& state) {
    const std::string& file = Bench::rendererLikeExr4k();
    const std::string png = file + ".png";
    PropertyGroups::build();
    Settings settings;
    OperatorGraph graph(settings);
    f64 ours = 0.0;
    f64 tool = 0.0;
    for (auto _ : state) {
        const f64 t = Bench::programSeconds({"oiiotool", file, "--ch", "R,G,B,A", "-o", png});
        if (t <= 0.0) {
            state.SkipWithError("oiiotool did not run.");
            break;
        }
        tool += t;
        const f64 o = pipelineSeconds(graph, settings, file, state);
        ours += o;
        state.SetIterationTime(o);
    }
    std::filesystem::remove(png);
    const f64 n = f64(std::max<i64>(state.iterations(), 1));
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["oiiotool_ms"] = 1e3 * tool / n;
    state.counters["ratio"] = ours / tool;
}

BENCHMARK(bloomGlareGrowth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(bloomGlareSerialShare)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(pipelineAgainstOiiotool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
} // namespace Tulmar::Vantor::Pipeline
