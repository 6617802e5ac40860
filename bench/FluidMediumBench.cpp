// The fluid medium's march over a mostly empty grid: once the occupancy has learnt which cells are empty, the
// march should take at most a third of the time it takes on a fresh medium.
#include "VantorMax/parsers/EmberonFdMedium.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

constexpr i32 RESOLUTION = 128;
/// Only the last 5 % of the grid along x holds anything.
constexpr f32 FILLED_FROM = RESOLUTION * 0.95f;
constexpr i32 RAYS = 256;
constexpr i32 CAPACITY = 256;

/// A sampler of fixed cost, as a call into the simulator would be.
FluidSample costlySample(EmberonFD::IGrid*, const Pos& p, f32, i32, u32, f32, f32, f32) {
    f32 v = p.y;
    for (i32 i = 0; i < 64; ++i) {
        v = std::sin(v) + 0.5f;
    }
    benchmark::DoNotOptimize(v);
    const f32 density = p.x >= FILLED_FROM ? 0.001f : 0.f;
    return {Rgb(density), Rgb(density), Rgb(density)};
}

std::unique_ptr<EmberonFdMedium> newMedium() {
    FluidGridDescription description;
    description.resolution = {RESOLUTION, RESOLUTION, RESOLUTION};
    return std::make_unique<EmberonFdMedium>(nullptr, description, AffineTm::identity(), false, costlySample);
}

void marchAll(const EmberonFdMedium& medium) {
    FluidSample buffer[CAPACITY];
    constexpr u32 flags = FluidQuery::FIRST_OUTPUT | FluidQuery::SECOND_OUTPUT;
    for (i32 i = 0; i < RAYS; ++i) {
        const FluidRayContext ray{Pos(-1.f, f32(i % 16) * 8.f + 0.5f, f32(i / 16) * 8.f + 0.5f), Dir(1.f, 0.f, 0.f),
                                  0.f, f32(i % 13) / 13.f};
        benchmark::DoNotOptimize(medium.march(ray, 0.f, 130.f, 1e9f, flags, buffer, CAPACITY));
    }
}

void BM_FluidMarchFresh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<EmberonFdMedium> medium = newMedium();
        state.ResumeTiming();
        marchAll(*medium);
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
}
BENCHMARK(BM_FluidMarchFresh)->Unit(benchmark::kMillisecond);

void BM_FluidMarchLearnt(benchmark::State& state) {
    const std::unique_ptr<EmberonFdMedium> medium = newMedium();
    for (i32 pass = 0; pass < 20; ++pass) {
        marchAll(*medium);
    }
    for (auto _ : state) {
        marchAll(*medium);
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
}
BENCHMARK(BM_FluidMarchLearnt)->Unit(benchmark::kMillisecond);

} // namespace
