// A full recompute of the editor's pipeline (load a 3840×2160 file with 20 light-select elements, light mix, bloom
// and glare, colour mapping, the display at factor 1) against oiiotool doing the nearest equivalent on the same file
// in the same run: read, sum the 20 elements, blur, colour transform, write. The ratio is reported as a counter.
#include "BenchSupport.h"

#include "base/core/PropertyGroups.h"
#include "base/core/RenderElements.h"
#include "base/image/ElementNames.h"
#include "base/image/ExrSaver.h"
#include "base/pipeline/OperatorGraph.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace Tulmar::Vantor::Pipeline {
namespace {

constexpr i32 ELEMENTS = 20;
constexpr i32 LIGHT_SELECT_TYPE = RenderElements::LIGHT_SELECT_TYPE;
constexpr i32 BLOOM_GLARE_ENABLED = 368;

String lightName(const i32 e) {
    return u"Light" + String::fromInt(e);
}

std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        auto made = std::filesystem::temp_directory_path() / "vantor-pipeline-bench";
        std::filesystem::create_directories(made);
        return made;
    }();
    return path;
}

/// Beauty RGBA and 20 light-select elements of smoothly varying values, written once per size and run.
std::string benchFile(const i32 width, const i32 height) {
    const std::string path =
        (folder() / ("pipeline-bench-" + std::to_string(width) + "x" + std::to_string(height) + ".exr")).string();
    if (!std::filesystem::exists(path)) {
        const Bucket window{0, 0, width, height};
        ChannelImage image = ChannelImage::create(window, window, 1.f);
        image.addElementChannels({ElementNames::BEAUTY_LAYER, ElementInfo::RGBA, 0});
        Stack<RenderElementInfo> descriptions;
        for (i32 e = 0; e < ELEMENTS; ++e) {
            image.addElementChannels({lightName(e), ElementInfo::RGB, 0});
            descriptions.push(RenderElementInfo(ElementTypeWrapper::elementType(LIGHT_SELECT_TYPE), lightName(e), {}));
        }
        RenderElements::setRenderElements(image, descriptions);
        image.fitChannelsToDataWindow();
        i32 seed = 0;
        for (const String& name : image.floatChannelNames()) {
            FloatChannel& channel = image.getFloatChannel(name);
            ++seed;
            for (i64 i = 0; i < channel.getValueCount(); ++i) {
                // A few bright pixels so that bloom and glare have light above the threshold.
                channel[i] = f32((i * seed) % 1024) / 1024.f * (i % 4099 == 0 ? 40.f : 0.2f);
            }
        }
        const Expected<void> saved = ExrSaver(1).save(image, Io::Path(String::fromUtf8(path)));
        if (!saved) {
            throw std::runtime_error(saved.error().asUtf8());
        }
    }
    return path;
}

/// oiiotool's nearest equivalent: read, sum the elements, blur, colour transform, write.
f64 oiiotoolSeconds(const std::string& file) {
    std::vector<std::string> arguments{"oiiotool", "--threads", "0", file, "--label", "src"};
    for (i32 e = 0; e < ELEMENTS; ++e) {
        const std::string name = lightName(e).asUtf8();
        if (e > 0) {
            arguments.push_back("src");
        }
        arguments.insert(arguments.end(), {"--ch", name + ".R," + name + ".G," + name + ".B"});
        if (e > 0) {
            arguments.push_back("--add");
        }
    }
    arguments.insert(arguments.end(),
                     {"--blur", "9x9", "--powc", "0.4545", "-o", (folder() / "oiio-out.exr").string()});
    return Bench::programSeconds(std::move(arguments));
}

void BM_FullRecompute(benchmark::State& state) {
    const i32 width = i32(state.range(0));
    const i32 height = i32(state.range(1));
    const std::string file = benchFile(width, height);
    PropertyGroups::build();
    Settings settings;
    OperatorGraph graph(settings);
    const Io::Path path(String::fromUtf8(file));
    const ElementInfo mixed{ElementNames::LIGHT_MIX_INTERACTIVE, ElementInfo::RGB, 0};
    f64 total = 0.0;
    f64 stages[3] = {};
    const auto since = [](const std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<f64>(std::chrono::steady_clock::now() - from).count();
    };
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        graph.load.load({}, {path});
        graph.load.wait();
        stages[0] += since(start);
        const auto bloomStart = std::chrono::steady_clock::now();
        settings.setValue(BLOOM_GLARE_ENABLED, Property(true));
        graph.bloomGlare.setElement(mixed);
        graph.bloomGlare.wait();
        stages[1] += since(bloomStart);
        const auto displayStart = std::chrono::steady_clock::now();
        const OptionalColor shown =
            computeColorWaiting(graph.zoom, mixed.name, {0, 0, width, height}, 1.f, ImageOperatorsFlag::MULTITHREADED);
        if (!shown) {
            state.SkipWithError("the display gave no image");
            return;
        }
        benchmark::DoNotOptimize(shown->data());
        stages[2] += since(displayStart);
        total += since(start);
    }
    const f64 oiiotool = oiiotoolSeconds(file);
    const f64 runs = f64(state.iterations());
    state.counters["pipeline_s"] = total / runs;
    state.counters["load_s"] = stages[0] / runs;
    state.counters["bloom_s"] = stages[1] / runs;
    state.counters["display_s"] = stages[2] / runs;
    state.counters["oiiotool_s"] = oiiotool;
    state.counters["ratio_vs_oiiotool"] = oiiotool > 0.0 ? total / runs / oiiotool : 0.0;
}
// The size the goal names, and a quarter of it on each side for a quick comparison.
BENCHMARK(BM_FullRecompute)
    ->Args({3840, 2160})
    ->Args({960, 540})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
} // namespace Tulmar::Vantor::Pipeline
