#!/usr/bin/env bash
# The main job. Builds everything, then reports what was built. The headless 3ds Max host
# and the demo render are not built yet, so nothing is run beyond that.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
echo
echo "Built libraries:"
find build/lib -maxdepth 1 -name '*.so' -printf '  %f\n' | sort
echo "Built programs:"
find build/bin -maxdepth 1 -type f -perm -u+x -printf '  %f\n' | sort
echo
echo "No plug-in host exists yet: run ./test.sh to exercise what is built."
