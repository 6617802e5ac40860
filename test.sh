#!/usr/bin/env bash
# Sets up and builds, then runs every test. GUI tests run under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
# GTK overlay scroll bars can measure 0 high; the editor wants real bars.
export GTK_OVERLAY_SCROLLING=0
# No accessibility bus: the tests drive the windows themselves, and GTK's connection to it is never freed, which a
# sanitizer build reports as a leak.
export NO_AT_BRIDGE=1
run=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
"${run[@]}"
# A short fuzz run of every parser of outside input, in its own sanitizer build.
tools/fuzzSmoke.sh "${FUZZ_SECONDS:-15}"
