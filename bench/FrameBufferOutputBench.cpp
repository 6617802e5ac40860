// The frame buffer's two pixel paths against plain loops in the same run. The JPEG write of a 3840 x 2160 float
// bitmap against libjpeg-turbo compressing the same, already converted bytes with the same settings (goal: within
// 2x), and the docked viewport's pixel conversion of a 1920 x 1080 frame buffer against a plain float-to-byte loop
// (goal: within 1.2x), whose repeated paints at one size allocate nothing (counted: "allocs/call" must stay 0).

#include "bench/AllocationCount.h"
#include "bench/PlainJpeg.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/fbWindows/DockedFbWindow.h"
#include "VantorMax/imageFormats/VantorJpeg.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr int JPEG_WIDTH = 3840;
constexpr int JPEG_HEIGHT = 2160;
constexpr i32 DOCKED_WIDTH = 1920;
constexpr i32 DOCKED_HEIGHT = 1080;

/// A smooth gradient with some overbright and negative values, so the clamps are taken too.
BMM_Color_fl gradient(const int x, const int y) {
    return BMM_Color_fl{1.2f * f32(x) / JPEG_WIDTH - 0.1f, f32(y) / JPEG_HEIGHT, 0.5f * f32(x + y) / JPEG_WIDTH, 1.f};
}

std::filesystem::path outputPath(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

/// The plug-in environment and the float bitmap the JPEG benchmarks write; made once for the process.
struct JpegEnvironment {
    JpegEnvironment() {
        if (!Core::isStarted()) {
            Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
        }
        MaxEnvironment::startup(nullptr);
        BitmapInfo info;
        info.SetWidth(JPEG_WIDTH);
        info.SetHeight(JPEG_HEIGHT);
        info.SetType(BMM_FLOAT_RGBA_32);
        bitmap = TheManager->Create(&info);
        std::vector<BMM_Color_fl> row(JPEG_WIDTH);
        rgb.resize(size_t(JPEG_WIDTH) * JPEG_HEIGHT * 3);
        for (int y = 0; y < JPEG_HEIGHT; ++y) {
            for (int x = 0; x < JPEG_WIDTH; ++x) {
                row[size_t(x)] = gradient(x, y);
                u8* out = &rgb[(size_t(y) * JPEG_WIDTH + size_t(x)) * 3];
                out[0] = jpegComponent(row[size_t(x)].r);
                out[1] = jpegComponent(row[size_t(x)].g);
                out[2] = jpegComponent(row[size_t(x)].b);
            }
            bitmap->PutPixels(0, y, JPEG_WIDTH, row.data());
        }
    }

    MainThreadBinding mainThread;
    Bitmap* bitmap = nullptr;
    /// The bitmap's pixels as the JPEG format converts them.
    std::vector<u8> rgb;
};

JpegEnvironment& jpegEnvironment() {
    static JpegEnvironment made;
    return made;
}

/// The JPEG format's settings with its default options.
void jpegFormatSettings(jpeg_compress_struct& info) {
    Bench::setVantorJpegSettings(info, JpegOptions{}.quality, JpegOptions{}.smoothing);
}

PixelRows dockedRows() {
    PixelRows rows;
    rows.width = rows.stride = DOCKED_WIDTH;
    rows.height = DOCKED_HEIGHT;
    rows.pixels.resize(DOCKED_WIDTH * DOCKED_HEIGHT);
    for (i32 y = 0; y < DOCKED_HEIGHT; ++y) {
        for (i32 x = 0; x < DOCKED_WIDTH; ++x) {
            const f32 u = 1.2f * f32(x) / DOCKED_WIDTH - 0.1f;
            rows.pixels[y * DOCKED_WIDTH + x] = Rgb(u, f32(y) / DOCKED_HEIGHT, 0.5f * u, 1.f);
        }
    }
    return rows;
}

} // namespace

static void writeJpegFloatBitmap(benchmark::State& state) {
    JpegEnvironment& environment = jpegEnvironment();
    const std::wstring name = outputPath("vantor-bench.vjpg").wstring();
    for (auto _ : state) {
        VantorJpeg jpeg;
        BitmapInfo info(name.c_str());
        jpeg.OpenOutput(&info, environment.bitmap);
        if (jpeg.Write(BMM_SINGLEFRAME) != BMMRES_SUCCESS) {
            state.SkipWithError("the JPEG write failed");
            break;
        }
    }
    std::filesystem::remove(outputPath("vantor-bench.vjpg"));
}
BENCHMARK(writeJpegFloatBitmap)->Unit(benchmark::kMillisecond);

static void plainLibjpegConvertedBytes(benchmark::State& state) {
    JpegEnvironment& environment = jpegEnvironment();
    const std::string path = outputPath("vantor-bench-plain.jpg").string();
    for (auto _ : state) {
        Bench::writePlainJpeg(path.c_str(), environment.rgb.data(), JPEG_WIDTH, JPEG_HEIGHT, jpegFormatSettings);
    }
    std::filesystem::remove(path);
}
BENCHMARK(plainLibjpegConvertedBytes)->Unit(benchmark::kMillisecond);

static void dockedPixelConversion(benchmark::State& state) {
    const PixelRows rows = dockedRows();
    std::vector<u8> buffer;
    // The first paint sizes the buffer; the measured repeats at the same size must reuse it.
    convertDockedPixels(rows, buffer);
    const i64 before = Bench::heapAllocations();
    for (auto _ : state) {
        convertDockedPixels(rows, buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    Bench::countAllocations(state, before);
}
BENCHMARK(dockedPixelConversion)->Unit(benchmark::kMicrosecond);

static void plainFloatToByteLoop(benchmark::State& state) {
    const PixelRows rows = dockedRows();
    std::vector<u8> buffer(size_t(DOCKED_WIDTH) * DOCKED_HEIGHT * 4);
    for (auto _ : state) {
        const Rgb* in = rows.pixels.data();
        u8* out = buffer.data();
        for (size_t i = 0, n = size_t(DOCKED_WIDTH) * DOCKED_HEIGHT; i < n; ++i) {
            out[4 * i] = u8(std::clamp(in[i].b, 0.f, 1.f) * 255.f + 0.5f);
            out[4 * i + 1] = u8(std::clamp(in[i].g, 0.f, 1.f) * 255.f + 0.5f);
            out[4 * i + 2] = u8(std::clamp(in[i].r, 0.f, 1.f) * 255.f + 0.5f);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainFloatToByteLoop)->Unit(benchmark::kMicrosecond);
