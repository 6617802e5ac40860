// Light mix of 16 light-select elements on a 3840 × 2160 image: the operator's full evaluation against a
// single-threaded plain loop over the same data, and against the memory-bandwidth bound (bytes read ÷ memcpy rate).
#include "base/core/Settings.h"
#include "base/pipeline/LightMixOperator.h"
#include "tulmar/thread/ParallelFor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace Tulmar::Vantor::Pipeline {
namespace {

constexpr i32 WIDTH = 3840;
constexpr i32 HEIGHT = 2160;
constexpr i32 LIGHTS = 16;
// Lights share a few distinct bitmaps, each far larger than any cache, to keep the bench's memory moderate.
constexpr i32 DISTINCT = 4;
const Bucket WHOLE{0, 0, WIDTH, HEIGHT};

const std::vector<ColorBitmap>& sources() {
    static const std::vector<ColorBitmap> bitmaps = [] {
        std::vector<ColorBitmap> result;
        for (i32 s = 0; s < DISTINCT; ++s) {
            ColorBitmap bitmap(WIDTH, HEIGHT);
            Rgb* pixels = bitmap.data();
            for (i64 i = 0, n = i64(WIDTH) * HEIGHT; i < n; ++i) {
                pixels[i] = Rgb(f32((i + s) % 97) / 97.f, f32((i * 3 + s) % 89) / 89.f, f32((i * 7) % 83) / 83.f, 1.f);
            }
            result.push_back(std::move(bitmap));
        }
        return result;
    }();
    return bitmaps;
}

String lightName(const i32 i) {
    return u"Light" + String::fromInt(i);
}

/// Serves light i as a copy of source i % DISTINCT, made before the evaluation so that the mix alone is timed.
class LightsSource : public IOperator {
public:
    /// Makes the bitmaps that the next evaluation takes.
    void prepare() {
        mReady.clear();
        for (i32 i = 0; i < LIGHTS; ++i) {
            mReady.push_back(sources()[size_t(i % DISTINCT)]);
        }
    }

    i64 getStamp() override { return 1; }
    Stack<ElementInfo> getElements() override {
        Stack<ElementInfo> elements;
        for (i32 i = 0; i < LIGHTS; ++i) {
            elements.push({lightName(i), ElementInfo::RGB, ElementInfo::LIGHT_SELECT});
        }
        return elements;
    }
    Bucket getDisplayWindow() override { return WHOLE; }
    Bucket getDataWindow() override { return WHOLE; }
    OptionalColor computeColor(const String& element, const Bucket&, f32, ImageOperatorsFlags) override {
        const i32 light = i32(element.substring(5).toInt().value_or(0));
        return std::move(mReady[size_t(light)]);
    }
    OptionalMono computeMono(const String&, const Bucket&, f32, ImageOperatorsFlags) override { return NONE; }

private:
    std::vector<ColorBitmap> mReady;
};

class NoImageInfo : public IImageInfoProvider {
public:
    Optional<RenderElementInfo> getRenderElementInfo(const String&) override { return NONE; }
    ImageCameraData getCameraData() override { return {}; }
};

i64 bytesRead() {
    return i64(LIGHTS) * WIDTH * HEIGHT * i64(sizeof(Rgb));
}

void lightMixOperator(benchmark::State& state) {
    LightsSource source;
    NoImageInfo info;
    Settings settings;
    // Coloured lights, so that every light takes the whole mixing-space path.
    Stack<Rgb> colors;
    for (i32 i = 0; i < LIGHTS; ++i) {
        colors.push(Rgb(1.f, 0.5f + 0.03f * f32(i), 0.8f));
    }
    settings.setValue(362, Property(colors));
    LightMixOperator mix;
    mix.setInput(0, &source);
    mix.setSettings(&settings);
    mix.setImageInfoProvider(&info);
    sources();
    for (auto _ : state) {
        state.PauseTiming();
        source.prepare();
        state.ResumeTiming();
        OptionalColor result = mix.computeColor(u"LightMix Interactive", WHOLE, 1.f, {});
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytesRead());
    state.counters["cores"] = f64(Scheduler::highPriorityInstance().maxParallelWorkerThreadsCount());
}

/// What a straightforward single-threaded mix does with the same data: one pass per light, transform and add.
void plainLoop(benchmark::State& state) {
    static constexpr f32 A[3][3] = {{0.558984876f, 0.359535128f, 1.391159e-05f},
                                    {0.0937297419f, 0.856224954f, 0.0710945576f},
                                    {0.0186749808f, 0.0967735276f, 1.22417986f}};
    static constexpr f32 B[3][3] = {{1.92372298f, -0.813120067f, 0.0472002923f},
                                    {-0.209525824f, 1.26419652f, -0.0734161511f},
                                    {-0.0127832033f, -0.0875326917f, 0.821957111f}};
    const Rgb m(1.f, 0.9f, 0.8f);
    sources();
    for (auto _ : state) {
        ColorBitmap sum(WIDTH, HEIGHT);
        Rgb* out = sum.data();
        for (i32 light = 0; light < LIGHTS; ++light) {
            const Rgb* in = sources()[size_t(light % DISTINCT)].data();
            for (i64 i = 0, n = i64(WIDTH) * HEIGHT; i < n; ++i) {
                const Rgb& p = in[i];
                const f32 t0 = m.r * (A[0][0] * p.r + A[0][1] * p.g + A[0][2] * p.b);
                const f32 t1 = m.g * (A[1][0] * p.r + A[1][1] * p.g + A[1][2] * p.b);
                const f32 t2 = m.b * (A[2][0] * p.r + A[2][1] * p.g + A[2][2] * p.b);
                out[i].r += B[0][0] * t0 + B[0][1] * t1 + B[0][2] * t2;
                out[i].g += B[1][0] * t0 + B[1][1] * t1 + B[1][2] * t2;
                out[i].b += B[2][0] * t0 + B[2][1] * t1 + B[2][2] * t2;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * bytesRead());
}

/// The memory-bandwidth bound: the time to read the lights' bytes at the machine's measured memcpy rate.
void memcpyBound(benchmark::State& state) {
    const ColorBitmap& from = sources()[0];
    ColorBitmap to(WIDTH, HEIGHT);
    const size_t bytes = size_t(WIDTH) * HEIGHT * sizeof(Rgb);
    for (auto _ : state) {
        // Row-parallel, as the mix runs, so that the bound is the machine's and not one core's.
        for (i32 light = 0; light < LIGHTS; ++light) {
            parallelFor(Scheduler::highPriorityInstance(), 0, HEIGHT, 1, 4, true, [&](const i32 y) {
                std::memcpy(to.data() + i64(y) * WIDTH, from.data() + i64(y) * WIDTH, sizeof(Rgb) * WIDTH);
            });
        }
        benchmark::DoNotOptimize(to);
    }
    state.SetBytesProcessed(state.iterations() * i64(bytes) * LIGHTS);
}

BENCHMARK(plainLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(lightMixOperator)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(memcpyBound)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
} // namespace Tulmar::Vantor::Pipeline
