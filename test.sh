#!/usr/bin/env bash
# Sets up and builds, then runs every test. GUI tests run under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
run=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a "${run[@]}")
fi
"${run[@]}"
