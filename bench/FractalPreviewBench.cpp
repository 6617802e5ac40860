// The fractal's shaded viewport preview at 1920 × 1080 with one ray per pixel, traced on the base library's
// scheduler as the viewport does, against the same rays traced on one thread.
#include "VantorMaxUtils/FractalObject/FractalShadedPreview.h"

#include "tulmar/thread/Scheduler.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 WIDTH = 1920;
constexpr i32 HEIGHT = 1080;

/// A 60° view from 3 units in front of the unit sphere, which fills most of it.
FractalShadedPreview fullHdPreview() {
    ViewExp view;
    view.setView(TransMatrix(Point3(0.f, 0.f, -3.f)), 1.f, WIDTH, HEIGHT);
    view.setProjection(true, 1.0471976f, 100.f);
    CameraData camera;
    makeViewportCamera(view, camera);
    return FractalShadedPreview(camera, WIDTH, HEIGHT, 1, Matrix3(), VolumeFractalObjectConfig());
}

void BM_FractalShadedPreviewParallel(benchmark::State& state) {
    const FractalShadedPreview preview = fullHdPreview();
    std::vector<PixelSample> samples(size_t(WIDTH) * HEIGHT);
    for (auto _ : state) {
        preview.trace(samples.data());
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["threads"] = f64(Scheduler::highPriorityInstance().maxParallelWorkerThreadsCount());
}
BENCHMARK(BM_FractalShadedPreviewParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FractalShadedPreviewSerialBaseline(benchmark::State& state) {
    const FractalShadedPreview preview = fullHdPreview();
    std::vector<PixelSample> samples(size_t(WIDTH) * HEIGHT);
    for (auto _ : state) {
        for (i32 block = 0; block < preview.columnBlockCount(); ++block) {
            preview.traceColumnBlock(block, samples.data());
        }
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_FractalShadedPreviewSerialBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
