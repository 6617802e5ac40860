// The sky map's viewport image (the "Bitmap" answer: a new sky, 512 x 256 evaluations and the JPEG write) against a
// plain loop that evaluates the same sky into a buffer and writes it with libjpeg-turbo directly, in one run. The
// goal: the answer within 25 % of the plain loop.

#include "bench/PlainJpeg.h"

#include "VantorMaxUtils/SkyTex/SkyTex.h"

#include "tintlib/SkyMap.h"
#include "tulmar/io/StandardPaths.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 WIDTH = 512;
constexpr i32 HEIGHT = 256;

void BM_SkyBitmapAnswer(benchmark::State& state) {
    auto* sky = static_cast<SkyTex*>(skyTexClassDesc().Create());
    auto* translator =
        static_cast<MaxSDK::Graphics::IParameterTranslator*>(sky->GetInterface(IPARAMETER_TRANSLATOR_INTERFACE_ID));
    for (auto _ : state) {
        FPValue value;
        benchmark::DoNotOptimize(translator->GetParameterValue(0, L"Bitmap", value, 0));
    }
    sky->DeleteThis();
}
BENCHMARK(BM_SkyBitmapAnswer)->Unit(benchmark::kMillisecond);

void BM_SkyPlainLoop(benchmark::State& state) {
    auto* sky = static_cast<SkyTex*>(skyTexClassDesc().Create());
    const std::string path = (*Io::StandardPaths::temporary() / Io::Path(u"VantorSkyPlain.jpg")).nativeUtf8();
    std::vector<unsigned char> rgb(size_t(WIDTH) * HEIGHT * 3);
    for (auto _ : state) {
        const SharedPtr<SkyMap> map = sky->makeSkyMap(0);
        for (i32 y = 0; y < HEIGHT; ++y) {
            for (i32 x = 0; x < WIDTH; ++x) {
                const f32 phi = 6.2831855f * (f32(x) + 0.5f) / f32(WIDTH) + 1.5707964f;
                const f32 theta = 3.1415927f * (f32(y) + 0.5f) / f32(HEIGHT);
                const Rgb c = map->eval(Dir(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                            std::cos(theta))) *
                              0.03f;
                for (i32 k = 0; k < 3; ++k) {
                    rgb[(size_t(y) * WIDTH + x) * 3 + k] = (unsigned char)std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f);
                }
            }
        }
        Bench::writePlainJpeg(path.c_str(), rgb.data(), WIDTH, HEIGHT,
                              [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 95, TRUE); });
    }
    sky->DeleteThis();
}
BENCHMARK(BM_SkyPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
