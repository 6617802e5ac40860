// Layered EXR load and save against plain OpenEXR on the same file, with the same thread count.
#include "base/image/ElementNames.h"
#include "base/image/ExrLoader.h"
#include "base/image/ExrSaver.h"
#include "tulmar/core/System.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfThreading.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace Tulmar::Vantor {
namespace {

constexpr i32 WIDTH = 3840;
constexpr i32 HEIGHT = 2160;
constexpr i32 ELEMENTS = 20;

const std::string& benchFile() {
    static const std::string file = (std::filesystem::temp_directory_path() / "editorcore-bench.vxr").string();
    return file;
}

/// Beauty RGBA plus 20 RGB elements of smoothly varying values (so that compression has realistic work).
const ChannelImage& sourceImage() {
    static const ChannelImage image = [] {
        const Bucket window{0, 0, WIDTH, HEIGHT};
        ChannelImage result = ChannelImage::create(window, window, 1.f);
        result.addElementChannels({ElementNames::BEAUTY_LAYER, ElementInfo::RGBA, 0});
        for (i32 e = 0; e < ELEMENTS; ++e) {
            result.addElementChannels({u"Element" + String::fromInt(e), ElementInfo::RGB, 0});
        }
        result.fitChannelsToDataWindow();
        i32 seed = 0;
        for (const String& name : result.floatChannelNames()) {
            FloatChannel& channel = result.getFloatChannel(name);
            ++seed;
            for (i64 i = 0; i < channel.getValueCount(); ++i) {
                channel[i] = f32((i * seed) % 1024) / 1024.f;
            }
        }
        return result;
    }();
    return image;
}

i64 fileBytes() {
    return i64(sourceImage().channels().size()) * WIDTH * HEIGHT * 4;
}

/// Plain OpenEXR slices over the same channel storage.
Imf::FrameBuffer frameBufferOver(const ChannelImage& image, Imf::Header* header) {
    Imf::FrameBuffer frame;
    for (const auto& [name, channel] : image.channels()) {
        const auto& typed = static_cast<const FloatChannel&>(*channel);
        if (header) {
            header->channels().insert(name.asUtf8(), Imf::Channel(Imf::FLOAT));
        }
        frame.insert(name.asUtf8(),
                     Imf::Slice(Imf::FLOAT, const_cast<char*>(reinterpret_cast<const char*>(typed.data())), 4,
                                4 * size_t(WIDTH)));
    }
    return frame;
}

void report(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * fileBytes());
}

void saveOurs(benchmark::State& state) {
    ExrSaver saver(1);
    for (auto _ : state) {
        const Expected<void> saved = saver.save(sourceImage(), Io::Path::fromNative(benchFile()));
        if (!saved) {
            state.SkipWithError(saved.error().asUtf8().c_str());
        }
    }
    report(state);
}

void savePlain(benchmark::State& state) {
    for (auto _ : state) {
        Imf::setGlobalThreadCount(std::max(getSystemProcessorInformation().processorCount, 2));
        Imf::Header header(WIDTH, HEIGHT, 1.f, Imath::V2f(0, 0), 1.f, Imf::INCREASING_Y, Imf::ZIP_COMPRESSION);
        const Imf::FrameBuffer frame = frameBufferOver(sourceImage(), &header);
        Imf::OutputFile file(benchFile().c_str(), header, Imf::globalThreadCount());
        file.setFrameBuffer(frame);
        file.writePixels(HEIGHT);
    }
    report(state);
}

void loadOurs(benchmark::State& state) {
    ExrLoader loader(1);
    for (auto _ : state) {
        const Expected<ChannelImage> loaded = loader.load(Io::Path::fromNative(benchFile()));
        if (!loaded) {
            state.SkipWithError(loaded.error().asUtf8().c_str());
        }
        benchmark::DoNotOptimize(loaded);
    }
    report(state);
}

void loadPlain(benchmark::State& state) {
    for (auto _ : state) {
        Imf::setGlobalThreadCount(std::max(getSystemProcessorInformation().processorCount, 2));
        Imf::InputFile file(benchFile().c_str(), Imf::globalThreadCount());
        std::vector<std::vector<float>> channels;
        Imf::FrameBuffer frame;
        for (auto it = file.header().channels().begin(); it != file.header().channels().end(); ++it) {
            channels.emplace_back(size_t(WIDTH) * HEIGHT);
            frame.insert(it.name(),
                         Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(channels.back().data()), 4, 4 * size_t(WIDTH)));
        }
        file.setFrameBuffer(frame);
        file.readPixels(0, HEIGHT - 1);
        benchmark::DoNotOptimize(channels);
    }
    report(state);
}

// Each save writes the file the following loads read.
BENCHMARK(savePlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(saveOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(loadPlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(loadOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace Tulmar::Vantor
