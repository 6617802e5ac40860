#!/usr/bin/env bash
# The main job. Builds everything, then starts the headless 3ds Max host over the built plug-ins
# folder: it loads every plug-in file there as 3ds Max does (the renderer through its loader stub),
# lists their classes and shuts down.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
plugins=build/plugins
echo
if ! find "$plugins" -maxdepth 1 -type f | grep -q .; then
    echo "No plug-in files are built yet; the host runs over the empty folder."
fi
# The host is 3ds Max 2015; its stubs find the plug-in library where an installer would have named it: the
# load-path variable holds the quoted folder followed by a blank. The 2014 stubs find nothing for this host.
export VANTOR_3DSMAX_2015_LOAD_PATH="\"$PWD/$plugins\" "
# The plug-in writes its settings and logs into 3ds Max's plug-in configuration folder, kept inside build/.
exec build/bin/maxhost --plugins "$plugins" --plugcfg-dir build/plugcfg --list
