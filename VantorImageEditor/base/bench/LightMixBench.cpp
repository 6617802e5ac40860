// Light-mix recompute after an intensity edit on the renderer-like 4K file (10 light selects), the fetch of every
// light from the load operator included, against
// - the plain parallel mix: one pass over the planar channels, all lights mixed per pixel through one folded matrix
//   each (goal: ratio at most 1.5);
// - the memcpy bound: the same bytes (every light's three planes read, the interleaved result written) copied in
//   parallel at the same thread count (goal: ratio at most 2).
// All three are timed side by side in each iteration. For the speed-up from one thread, run the program once more
// under `taskset -c 0` and compare the figures (goal: the mix's speed-up at least 0.8× the memcpy bound's).
#include "BenchSupport.h"
#include "RendererLikeExr.h"

#include "base/core/PropertyGroups.h"
#include "base/core/Settings.h"
#include "base/image/ElementNames.h"
#include "base/image/ExrLoader.h"
#include "base/pipeline/LightMixOperator.h"
#include "base/pipeline/LoadOperator.h"
#include "tulmar/thread/ParallelFor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Bench::Clock;
using Bench::secondsSince;

constexpr i32 LIGHT_COLORS = 362;
constexpr i32 LIGHT_INTENSITIES = 363;
constexpr i32 ROWS_PER_TASK = 8;

constexpr f32 A[3][3] = {{0.558984876f, 0.359535128f, 1.391159e-05f},
                         {0.0937297419f, 0.856224954f, 0.0710945576f},
                         {0.0186749808f, 0.0967735276f, 1.22417986f}};
constexpr f32 B[3][3] = {{1.92372298f, -0.813120067f, 0.0472002923f},
                         {-0.209525824f, 1.26419652f, -0.0734161511f},
                         {-0.0127832033f, -0.0875326917f, 0.821957111f}};

/// The three planes of every light select of the image.
Stack<const f32*> lightPlanes(const ChannelImage& image) {
    Stack<const f32*> planes;
    for (const String& light : Bench::lightNames()) {
        for (const char16_t* component : {u".R", u".G", u".B"}) {
            planes.push(image.getFloatChannel(light + component).data());
        }
    }
    return planes;
}

/// The time to make a fresh interleaved result from the light planes: `rows(planes, result, first, end)` fills rows
/// [first, end), blocks of rows in parallel on the high-priority scheduler, as the operator's passes run.
using RowKernel = Function<void(const Stack<const f32*>& planes, ColorBitmap& result, i32 first, i32 end)>;

f64 passSeconds(const ChannelImage& image, const RowKernel& rows) {
    const Clock::time_point start = Clock::now();
    const Stack<const f32*> planes = lightPlanes(image);
    const i32 height = image.getDataWindow().height();
    ColorBitmap result = ColorBitmap::forOverwrite(image.getDataWindow().width(), height);
    parallelFor(Scheduler::highPriorityInstance(), 0, (height + ROWS_PER_TASK - 1) / ROWS_PER_TASK, 1, 4, true,
                [&](const i32 block) {
                    rows(planes, result, block * ROWS_PER_TASK, std::min(height, (block + 1) * ROWS_PER_TASK));
                });
    benchmark::DoNotOptimize(result.data());
    return secondsSince(start);
}

/// One parallel pass: every light's planes read once, each pixel's lights transformed and summed in place, each
/// light's two matrices and multiplier folded into one matrix beforehand.
f64 plainMixSeconds(const ChannelImage& image, const Stack<Rgb>& multipliers) {
    Stack<std::array<f32, 9>> folded;
    for (const Rgb& m : multipliers) {
        const f32 k[3] = {m.r, m.g, m.b};
        std::array<f32, 9> f{};
        for (i32 i = 0; i < 3; ++i) {
            for (i32 j = 0; j < 3; ++j) {
                f[size_t(3 * i + j)] = B[i][0] * k[0] * A[0][j] + B[i][1] * k[1] * A[1][j] + B[i][2] * k[2] * A[2][j];
            }
        }
        folded.push(f);
    }
    return passSeconds(image, [&folded](const Stack<const f32*>& planes, ColorBitmap& sum, const i32 first,
                                        const i32 end) {
        const i64 width = sum.width();
        for (i64 i = first * width, n = end * width; i < n; ++i) {
            f32 r = 0.f;
            f32 g = 0.f;
            f32 b = 0.f;
            for (i32 light = 0; light < folded.size(); ++light) {
                const f32 pr = planes[3 * light][i];
                const f32 pg = planes[3 * light + 1][i];
                const f32 pb = planes[3 * light + 2][i];
                const std::array<f32, 9>& m = folded[light];
                r += m[0] * pr + m[1] * pg + m[2] * pb;
                g += m[3] * pr + m[4] * pg + m[5] * pb;
                b += m[6] * pr + m[7] * pg + m[8] * pb;
            }
            sum.data()[i] = Rgb(r, g, b, 0.f);
        }
    });
}

/// The same bytes moved at memory speed: every plane's rows copied into a small buffer, the result's rows written.
f64 memcpySeconds(const ChannelImage& image) {
    return passSeconds(image, [](const Stack<const f32*>& planes, ColorBitmap& sum, const i32 first, const i32 end) {
        const size_t width = size_t(sum.width());
        std::vector<f32> row(4 * width);
        for (i32 y = first; y < end; ++y) {
            for (const f32* plane : planes) {
                std::memcpy(row.data(), plane + y * width, sizeof(f32) * width);
            }
            std::memcpy(static_cast<void*>(&sum(0, y)), row.data(), sizeof(Rgb) * width);
        }
    });
}

/// The multipliers the operator derives for these settings: N ⊙ A·(k × c).
Stack<Rgb> multipliersOf(const Stack<f32>& intensities, const Stack<Rgb>& colors) {
    constexpr f32 N[3] = {1.08869147f, 0.979384661f, 0.746475697f};
    Stack<Rgb> result;
    for (i32 i = 0; i < intensities.size(); ++i) {
        const Rgb c(intensities[i] * colors[i].r, intensities[i] * colors[i].g, intensities[i] * colors[i].b);
        result.push(Rgb(N[0] * (A[0][0] * c.r + A[0][1] * c.g + A[0][2] * c.b),
                        N[1] * (A[1][0] * c.r + A[1][1] * c.g + A[1][2] * c.b),
                        N[2] * (A[2][0] * c.r + A[2][1] * c.g + A[2][2] * c.b), 0.f));
    }
    return result;
}

void mixAgainstPlainAndMemcpy(benchmark::State& state) {
    const std::string& file = Bench::rendererLikeExr4k();
    PropertyGroups::build();
    Settings settings;
    LoadOperator load;
    load.setSettings(&settings);
    load.load({}, {Io::Path::fromNative(file)});
    if (!load.wait()) {
        state.SkipWithError("The file did not load.");
        return;
    }
    load.setElementFlags(ElementInfo::LIGHT_SELECT, Bench::lightNames());
    const Expected<ChannelImage> planar = ExrLoader(1).load(Io::Path::fromNative(file));
    if (!planar) {
        state.SkipWithError(planar.error().asUtf8().c_str());
        return;
    }
    LightMixOperator mix;
    mix.setInput(0, &load);
    mix.setSettings(&settings);
    mix.setImageInfoProvider(&load);
    // Coloured lights, so that every light takes the whole mixing-space path.
    Stack<Rgb> colors;
    for (i32 i = 0; i < Bench::LIGHT_LAYERS; ++i) {
        colors.push(Rgb(1.f, 0.5f + 0.03f * f32(i), 0.8f));
    }
    settings.setValue(LIGHT_COLORS, Property(colors));
    const Bucket whole = planar->getDataWindow();
    f64 ours = 0.0;
    f64 plain = 0.0;
    f64 bound = 0.0;
    i32 edit = 0;
    for (auto _ : state) {
        // An intensity edit, as a slider drag makes.
        Stack<f32> intensities;
        for (i32 i = 0; i < Bench::LIGHT_LAYERS; ++i) {
            intensities.push(1.f + 0.01f * f32(edit + i));
        }
        ++edit;
        settings.setValue(LIGHT_INTENSITIES, Property(intensities));
        const Clock::time_point start = Clock::now();
        OptionalColor result = mix.computeColor(ElementNames::LIGHT_MIX_INTERACTIVE, whole, 1.f, {});
        benchmark::DoNotOptimize(result);
        // Timed up to the finished image and not its release, as the peers' passes are.
        const f64 o = secondsSince(start);
        if (!result) {
            state.SkipWithError("The mix gave no image.");
            break;
        }
        result = NONE;
        ours += o;
        state.SetIterationTime(o);
        plain += plainMixSeconds(*planar, multipliersOf(intensities, colors));
        bound += memcpySeconds(*planar);
    }
    const f64 n = f64(std::max<i64>(state.iterations(), 1));
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["plain_ms"] = 1e3 * plain / n;
    state.counters["memcpy_ms"] = 1e3 * bound / n;
    state.counters["ratio_plain"] = ours / plain;
    state.counters["ratio_memcpy"] = ours / bound;
    state.counters["workers"] = f64(Scheduler::highPriorityInstance().maxParallelWorkerThreadsCount());
}

BENCHMARK(mixAgainstPlainAndMemcpy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
} // namespace Tulmar::Vantor::Pipeline
