#!/usr/bin/env bash
# The main job. Builds everything, then starts the headless 3ds Max host over the built plug-ins
# folder: it loads every plug-in file there as 3ds Max does, lists their classes and shuts down.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
plugins=build/plugins
echo
if ! find "$plugins" -maxdepth 1 -type f | grep -q .; then
    echo "No plug-in files are built yet; the host runs over the empty folder."
fi
exec build/bin/maxhost --plugins "$plugins" --list
