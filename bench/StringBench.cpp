/*
 * Times a UTF-8 to String round trip and growing a Stack by single pushes, each at two sizes.
 */
#include "tulmar/core/String.h"

#include <benchmark/benchmark.h>

using namespace Tulmar;

static void utf8RoundTrip(benchmark::State& state) {
    const std::string text(size_t(state.range(0)), 'x');
    for (auto _ : state) {
        const String wide = String::fromUtf8(text);
        benchmark::DoNotOptimize(wide.toUtf8());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(utf8RoundTrip)->Arg(64)->Arg(4096);

static void stackPush(benchmark::State& state) {
    for (auto _ : state) {
        // A new stack per iteration keeps growth from empty, and the release of its memory, inside
        // the measured time.
        Stack<int> stack;
        for (int i = 0; i < state.range(0); ++i) {
            stack.push(i);
        }
        benchmark::DoNotOptimize(stack.data());
    }
}
BENCHMARK(stackPush)->Arg(1000)->Arg(100000);
