// Layered EXR load and save against plain OpenEXR on the renderer-like file (3840 × 2160, and 1920 × 1080 for the
// load; 50 channels), with the same thread count. Each iteration times both side by side, so that a machine busy
// with other work slows both alike; the counters give the mean times and their ratio (ours ÷ plain; the goal is at
// most 1.1); and the editor's first image of the 4K file against a plain read of its beauty alone.
#include "BenchSupport.h"
#include "RendererLikeExr.h"

#include "base/image/ExrLoader.h"
#include "base/image/ExrSaver.h"
#include "base/core/PropertyGroups.h"
#include "base/core/Settings.h"
#include "base/pipeline/LoadOperator.h"

#include <OpenEXR/ImfInputFile.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace Tulmar::Vantor {
namespace {

using Bench::Clock;
using Bench::secondsSince;

i32 exrThreads() {
    return std::max(getSystemProcessorInformation().processorCount, 2);
}

/// Plain OpenEXR reading every channel (only R, G, B and A with `beautyOnly`) as FLOAT into fresh buffers that are
/// never initialised before the read.
f64 loadPlain(const std::string& path, const bool beautyOnly = false) {
    const Clock::time_point start = Clock::now();
    Imf::setGlobalThreadCount(exrThreads());
    Imf::InputFile file(path.c_str(), Imf::globalThreadCount());
    const Imath::Box2i window = file.header().dataWindow();
    const size_t width = size_t(window.max.x - window.min.x + 1);
    const size_t height = size_t(window.max.y - window.min.y + 1);
    std::vector<std::unique_ptr<float[]>> channels;
    Imf::FrameBuffer frame;
    for (auto it = file.header().channels().begin(); it != file.header().channels().end(); ++it) {
        const std::string name = it.name();
        if (beautyOnly && name != "R" && name != "G" && name != "B" && name != "A") {
            continue;
        }
        channels.push_back(std::make_unique_for_overwrite<float[]>(width * height));
        frame.insert(it.name(),
                     Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(channels.back().get()), 4, 4 * width));
    }
    file.setFrameBuffer(frame);
    file.readPixels(window.min.y, window.max.y);
    benchmark::DoNotOptimize(channels.back()[width * height - 1]);
    channels.clear();
    return secondsSince(start);
}

f64 loadOurs(const std::string& path, benchmark::State& state) {
    const Clock::time_point start = Clock::now();
    {
        const Expected<ChannelImage> loaded = ExrLoader(1).load(Io::Path::fromNative(path));
        if (!loaded) {
            state.SkipWithError(loaded.error().asUtf8().c_str());
        }
        benchmark::DoNotOptimize(loaded);
    }
    return secondsSince(start);
}

/// Plain OpenEXR writing the channels our saver writes (all as FLOAT, ZIP) from the same memory.
f64 savePlain(const ChannelImage& image, const std::string& path) {
    const Clock::time_point start = Clock::now();
    Imf::setGlobalThreadCount(exrThreads());
    const Bucket window = image.getDataWindow();
    Imf::Header header(window.width(), window.height(), 1.f, Imath::V2f(0, 0), 1.f, Imf::INCREASING_Y,
                       Imf::ZIP_COMPRESSION);
    Imf::FrameBuffer frame;
    for (const String& name : image.floatChannelNames()) {
        header.channels().insert(name.asUtf8(), Imf::Channel(Imf::FLOAT));
        const FloatChannel& channel = image.getFloatChannel(name);
        frame.insert(name.asUtf8(), Imf::Slice(Imf::FLOAT, const_cast<char*>(reinterpret_cast<const char*>(channel.data())),
                                               4, 4 * size_t(window.width())));
    }
    Imf::OutputFile file(path.c_str(), header, Imf::globalThreadCount());
    file.setFrameBuffer(frame);
    file.writePixels(window.height());
    return secondsSince(start);
}

f64 saveOurs(const ChannelImage& image, const std::string& path, benchmark::State& state) {
    const Clock::time_point start = Clock::now();
    const Expected<void> saved = ExrSaver(1).save(image, Io::Path::fromNative(path));
    if (!saved) {
        state.SkipWithError(saved.error().asUtf8().c_str());
    }
    return secondsSince(start);
}

/// The editor's load of the file until its first image is shown: read, NaN values cleared, swapped in, settings read.
f64 firstImageOurs(const std::string& path, benchmark::State& state) {
    PropertyGroups::build();
    Settings settings;
    Pipeline::LoadOperator load;
    load.setSettings(&settings);
    const Clock::time_point start = Clock::now();
    load.load({}, {Io::Path::fromNative(path)});
    if (!load.wait()) {
        state.SkipWithError("The file did not load.");
    }
    return secondsSince(start);
}

void reportPair(benchmark::State& state, const f64 ours, const f64 plain) {
    const f64 n = f64(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["plain_ms"] = 1e3 * plain / n;
    state.counters["ratio"] = ours / plain;
}

void loadAgainstPlain(benchmark::State& state) {
    const std::string& path = Bench::rendererLikeExr(i32(state.range(0)), i32(state.range(1)));
    f64 ours = 0.0;
    f64 plain = 0.0;
    i64 round = 0;
    for (auto _ : state) {
        // Alternating which goes first, so that neither always finds the file in a warmer cache.
        f64 o;
        if (round++ % 2 == 0) {
            plain += loadPlain(path);
            o = loadOurs(path, state);
        } else {
            o = loadOurs(path, state);
            plain += loadPlain(path);
        }
        ours += o;
        state.SetIterationTime(o);
    }
    reportPair(state, ours, plain);
}

void saveAgainstPlain(benchmark::State& state) {
    const Expected<ChannelImage> image = ExrLoader(1).load(Io::Path::fromNative(Bench::rendererLikeExr4k()));
    if (!image) {
        state.SkipWithError(image.error().asUtf8().c_str());
        return;
    }
    const std::string target = Bench::rendererLikeExr4k() + ".saved.vxr";
    f64 ours = 0.0;
    f64 plain = 0.0;
    for (auto _ : state) {
        plain += savePlain(*image, target);
        const f64 o = saveOurs(*image, target, state);
        ours += o;
        state.SetIterationTime(o);
    }
    std::filesystem::remove(target);
    reportPair(state, ours, plain);
}

/// The editor's first image of the 4K file against a plain read of its beauty (R, G, B, A) at the same thread count.
void firstImageAgainstPlainRgba(benchmark::State& state) {
    const std::string& path = Bench::rendererLikeExr4k();
    f64 ours = 0.0;
    f64 plain = 0.0;
    for (auto _ : state) {
        plain += loadPlain(path, true);
        const f64 o = firstImageOurs(path, state);
        ours += o;
        state.SetIterationTime(o);
    }
    reportPair(state, ours, plain);
}

BENCHMARK(firstImageAgainstPlainRgba)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(loadAgainstPlain)
    ->Args({3840, 2160})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseManualTime();
BENCHMARK(saveAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
} // namespace Tulmar::Vantor
