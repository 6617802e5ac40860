// The bitmap map's preview against a plain single-threaded loop over the same texture-map evaluations, in one run:
// a loaded 2048 x 1024 image shown 1024 wide. The goal is a speed-up of at least half the high-priority scheduler's
// workers (the "workers" counter).

#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "VantorMaxShared/UvwContext.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"

#include "maxsdk/Bitmap.h"

#include "tulmar/core/Optional.h"
#include "tulmar/io/ImageIo.h"
#include "tulmar/io/ImageIterator.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/scene/MapCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 IMAGE_W = 2048;
constexpr i32 IMAGE_H = 1024;
constexpr i32 PREVIEW_W = 1024;
constexpr i32 PREVIEW_H = 512;

/// A colour gradient over the image.
class Gradient : public IImageIterator {
public:
    Pixel getResolution() const override { return Pixel(IMAGE_W, IMAGE_H); }
    RgbAlpha getPixel(const i32 x, const i32 y) const override {
        return {Rgb(f32(x) / IMAGE_W, f32(y) / IMAGE_H, 0.5f, 1.f), 1.f};
    }
    bool hasAlpha() const override { return false; }
};

/// One bitmap map with the image loaded, made on first use and kept for the run.
Tulmar::Vantor::BitmapTex& loadedMap() {
    static Tulmar::Vantor::BitmapTex* const map = [] {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("vantor-preview-bench-" + std::to_string(getpid()) + ".exr");
        saveImage(Io::Path(String::fromUtf8(file.string())), Gradient(), true);
        auto* made = static_cast<Tulmar::Vantor::BitmapTex*>(bitmapTexClassDesc().Create());
        made->GetParamBlock(0)->SetValue(BitmapTexParams::FILENAME, 0, file.wstring().c_str());
        Interval valid = FOREVER;
        Bitmap* first = made->renderPreviewBitmap(0, valid, PREVIEW_W, false);
        if (first) {
            first->DeleteThis();
        }
        return made;
    }();
    return *map;
}

void countWorkers(benchmark::State& state) {
    state.counters["workers"] = f64(Scheduler::highPriorityInstance().maxParallelWorkerThreadsCount());
    state.SetItemsProcessed(state.iterations() * PREVIEW_W * PREVIEW_H);
}

/// The bitmap map's own preview once; its time in seconds, or nothing when the image did not load.
Optional<f64> parallelPreview(Tulmar::Vantor::BitmapTex& map) {
    const auto start = std::chrono::steady_clock::now();
    Interval valid = FOREVER;
    Bitmap* bitmap = map.renderPreviewBitmap(0, valid, PREVIEW_W, false);
    if (!bitmap) {
        return NONE;
    }
    bitmap->DeleteThis();
    return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
}

/// The floor: the same texture-map evaluations into a bitmap of the same size, on one thread.
class SerialPreview {
public:
    explicit SerialPreview(Tulmar::Vantor::BitmapTex& map)
        : mContext(&mConverter, nullptr, {}, false)
        , mTexture(static_cast<IMapHolder&>(map).getMap(0, mContext)) {
        if (mTexture) {
            mTexture->ensurePrepared();
        }
        mInfo.SetWidth(PREVIEW_W);
        mInfo.SetHeight(PREVIEW_H);
        mInfo.SetType(BMM_TRUE_32);
    }

    bool loaded() const { return bool(mTexture); }

    /// One preview; its time in seconds.
    f64 run() {
        const auto start = std::chrono::steady_clock::now();
        const auto toWord = [](const f32 c) { return WORD(std::clamp(c, 0.f, 1.f) * 65535.f); };
        Bitmap* bitmap = TheManager->Create(&mInfo);
        UvwContext uvw(0);
        MapCache cache;
        for (i32 y = 0; y < PREVIEW_H; ++y) {
            for (i32 x = 0; x < PREVIEW_W; ++x) {
                uvw.setUvw(Point3((f32(x) + 0.5f) / PREVIEW_W, (f32(y) + 0.5f) / PREVIEW_H, 0.f));
                const MaxToVantorShadeContext point(uvw);
                const RgbAlpha c = mTexture->evalColorImpl(point, &cache);
                mRow[size_t(x)] =
                    BMM_Color_64{toWord(c.color.r), toWord(c.color.g), toWord(c.color.b), toWord(c.alpha)};
            }
            bitmap->PutPixels(0, PREVIEW_H - 1 - y, PREVIEW_W, mRow.data());
        }
        bitmap->DeleteThis();
        return std::chrono::duration<f64>(std::chrono::steady_clock::now() - start).count();
    }

private:
    TexmapToIMapConverter mConverter{TexmapToIMapConverter::Options{}};
    ConversionContext mContext;
    SharedPtr<IMap> mTexture;
    BitmapInfo mInfo{L"VantorBitmapTemp"};
    std::vector<BMM_Color_64> mRow = std::vector<BMM_Color_64>(PREVIEW_W);
};

} // namespace

static void bitmapPreviewParallel(benchmark::State& state) {
    Tulmar::Vantor::BitmapTex& map = loadedMap();
    for (auto _ : state) {
        const Optional<f64> seconds = parallelPreview(map);
        if (!seconds) {
            state.SkipWithError("the image did not load");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    countWorkers(state);
}
BENCHMARK(bitmapPreviewParallel)->Unit(benchmark::kMillisecond)->UseManualTime();

static void bitmapPreviewSerialLoop(benchmark::State& state) {
    SerialPreview serial(loadedMap());
    if (!serial.loaded()) {
        state.SkipWithError("the image did not load");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(serial.run());
    }
    countWorkers(state);
}
BENCHMARK(bitmapPreviewSerialLoop)->Unit(benchmark::kMillisecond)->UseManualTime();

/// Both in every iteration: counter "speedup" (the plain loop's time over the preview's) against counter "goal",
/// half the high-priority scheduler's workers.
static void bitmapPreviewTargets(benchmark::State& state) {
    Tulmar::Vantor::BitmapTex& map = loadedMap();
    SerialPreview serial(map);
    if (!serial.loaded()) {
        state.SkipWithError("the image did not load");
        return;
    }
    f64 parallelSeconds = 0.;
    f64 serialSeconds = 0.;
    for (auto _ : state) {
        const Optional<f64> seconds = parallelPreview(map);
        if (!seconds) {
            state.SkipWithError("the image did not load");
            return;
        }
        parallelSeconds += *seconds;
        serialSeconds += serial.run();
        state.SetIterationTime(*seconds);
    }
    countWorkers(state);
    state.counters["speedup"] = serialSeconds / parallelSeconds;
    state.counters["goal"] = state.counters["workers"] / 2.;
}
BENCHMARK(bitmapPreviewTargets)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
