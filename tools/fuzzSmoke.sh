#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in their own build folder and
# runs each one for a short while over its seed corpus. Fails on the first crash, leak or sanitizer report, and
# when clang or libFuzzer is missing (the configuration refuses then).
#   tools/fuzzSmoke.sh [seconds per target, default 15] [build folder, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
folder=${2:-build-fuzz}
jobs=${FUZZ_JOBS:-4}

cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DVANTOR_BUILD_FUZZERS=ON -DVANTOR_BUILD_BENCHMARKS=OFF \
    -DVANTOR_MAX_VERSIONS=2015 >/dev/null
cmake --build "$folder" -j "$jobs" --target vantor_fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    target="$folder/bin/fuzz_$name"
    if [[ ! -x $target ]]; then
        echo "fuzzSmoke: no target for corpus $name" >&2
        status=1
        continue
    fi
    # New inputs go to a scratch folder, so the corpus in the repository stays as committed.
    scratch=$(mktemp -d)
    echo "fuzzSmoke: $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$scratch/" \
        "$scratch" "$corpus" 2>"$scratch/log"; then
        tail -n 40 "$scratch/log" >&2
        echo "fuzzSmoke: $name failed; the input is in $scratch" >&2
        status=1
        continue
    fi
    grep -E '^(#[0-9]+|Done)' "$scratch/log" | tail -n 1
    rm -rf "$scratch"
done
exit $status
