// The native maps' targets, read in one run: the native checker's colour evaluation with constant
// colours within 2× of a plain inline checker over the same (u, v), and a colour math map within
// 1.5× of its input (that checker) alone.

#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "vantor/scene/SettableShadeContext.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

const Rgb FIRST(0.9f, 0.1f, 0.2f, 1.f);
const Rgb SECOND(0.1f, 0.3f, 0.8f, 1.f);

SharedPtr<CheckerMap> preparedChecker() {
    SharedPtr<CheckerMap> checker = makeSharedCheckerMap();
    checker->data().set(checker->data().color1, ColorOrMap(FIRST));
    checker->data().set(checker->data().color2, ColorOrMap(SECOND));
    checker->ensurePrepared();
    return checker;
}

/// The same hard checker written inline: cells half a UV unit wide.
RgbAlpha inlineChecker(const Pos& uvw) {
    const i32 cells = i32(std::floor(2.f * uvw.x)) + i32(std::floor(2.f * uvw.y));
    return {(cells & 1) != 0 ? FIRST : SECOND, 1.f};
}

/// Runs `evaluate` over points moving along u, as a render pass over a row would. Every side reads
/// the point through the render core's interface, as a map in a render does.
template <typename Evaluate> void overRow(benchmark::State& state, Evaluate&& evaluate) {
    SettableShadeContext point;
    // Read through a volatile pointer so that no call is devirtualised. (benchmark's DoNotOptimize
    // is not used: GCC miscompiles its "+m,r" constraint here, reading a slot it never wrote.)
    const IShadeContext* volatile opaque = &point;
    const IShadeContext& context = *opaque;
    float u = 0.f;
    float sum = 0.f;
    for (auto _ : state) {
        u = u > 1.f ? 0.f : u + 0.001f;
        point.channels[0].uvw = Pos(u, 0.3f, 0.f);
        point.channels[1].uvw = Pos(u, 0.3f, 0.f);
        const RgbAlpha c = evaluate(context);
        sum += c.color.r + c.color.g + c.color.b + c.alpha;
    }
    volatile float sink = sum;
    (void)sink;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

static void inlineCheckerColor(benchmark::State& state) {
    overRow(state, [](const IShadeContext& point) { return inlineChecker(point.uvw(1)); });
}
BENCHMARK(inlineCheckerColor);

static void nativeCheckerColor(benchmark::State& state) {
    const SharedPtr<CheckerMap> checker = preparedChecker();
    overRow(state, [&](const IShadeContext& point) { return checker->evalColorImpl(point, nullptr); });
}
BENCHMARK(nativeCheckerColor);

static void colorMathOverChecker(benchmark::State& state) {
    const SharedPtr<CheckerMap> checker = preparedChecker();
    SharedPtr<ColorMathMap> math = makeSharedColorMathMap();
    math->data().set(math->data().input, ColorOrMap(Rgb(0.f, 0.f, 0.f), checker, true));
    math->data().set(math->data().multiplierRgb, Rgb(0.5f, 0.5f, 0.5f));
    math->data().set(math->data().invert, true);
    math->ensurePrepared();
    overRow(state, [&](const IShadeContext& point) { return math->evalColorImpl(point, nullptr); });
}
BENCHMARK(colorMathOverChecker);
