// The curves editor's histogram of a 3840 x 2160 image: the parallel binning on the high-priority scheduler against a
// plain single-threaded loop over the same pixels. Goal: a speed-up of at least half the worker count (compare the
// two real times; "goal_speedup" says what to reach).
#include "gui/windows/HistogramBinning.h"
#include "tulmar/thread/Scheduler.h"

#include <benchmark/benchmark.h>

#include <random>

namespace Tulmar::Vantor::Wx {
namespace {

constexpr i32 WIDTH = 3840;
constexpr i32 HEIGHT = 2160;
constexpr i32 BIN_COUNT = 256;

const BitmapImpl<Rgb>& image() {
    static const BitmapImpl<Rgb> pixels = [] {
        BitmapImpl<Rgb> result(WIDTH, HEIGHT);
        std::mt19937 random(3);
        std::uniform_real_distribution<f32> value(-0.1f, 1.1f);
        for (Rgb& pixel : result.pixels()) {
            pixel = Rgb(value(random), value(random), value(random), 1.f);
        }
        return result;
    }();
    return pixels;
}

void setCounters(benchmark::State& state) {
    const i32 workers = Scheduler::highPriorityInstance().maxParallelWorkerThreadsCount();
    state.counters["workers"] = workers;
    state.counters["goal_speedup"] = workers / 2.0;
    state.SetItemsProcessed(state.iterations() * i64(WIDTH) * HEIGHT);
}

void parallelBinning(benchmark::State& state) {
    const BitmapImpl<Rgb>& pixels = image();
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeHistogram(pixels, {0.f, 1.f}, 0, BIN_COUNT, Scheduler::highPriorityInstance()));
    }
    setCounters(state);
}
BENCHMARK(parallelBinning)->Unit(benchmark::kMillisecond)->UseRealTime();

void singleThreadedLoop(benchmark::State& state) {
    const BitmapImpl<Rgb>& pixels = image();
    for (auto _ : state) {
        Stack<u64> bins;
        bins.resize(BIN_COUNT, 0);
        binPixels(pixels.data(), pixels.pixels().size(), {0.f, 1.f}, 0, bins);
        benchmark::DoNotOptimize(bins);
    }
    setCounters(state);
}
BENCHMARK(singleThreadedLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Tulmar::Vantor::Wx
