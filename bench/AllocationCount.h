#pragma once

#include "tulmar/core/Types.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace Tulmar::Bench {

/// Every heap allocation of the calling thread so far (the program replaces the global `operator new`). Counted per
/// thread, so that benchmarks allocating on many threads at once do not contend for one shared counter.
i64 heapAllocations();

/// Reports the allocations since `before` per iteration, as the counter "allocs/call".
inline void countAllocations(benchmark::State& state, const i64 before) {
    state.counters["allocs/call"] =
        benchmark::Counter(f64(heapAllocations() - before) / f64(std::max<i64>(state.iterations(), 1)));
}

} // namespace Tulmar::Bench
