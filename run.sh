#!/usr/bin/env bash
# The main job: builds everything, then the headless 3ds Max host loads both plug-ins through their loader stubs,
# builds the demo scene (or the scene given), renders it through the renderer plug-in and writes the layered EXR,
# the JPEG with its Exif block and the render elements' files into out/ (or $VANTOR_OUT). With a display the
# image editor opens the render.
#
#     ./run.sh [SCENE.json]
set -euo pipefail
# Paths the caller gives are the caller's: they are made absolute before the script moves to the repository.
repo=$(cd "$(dirname "$0")" && pwd)
demo=$repo/examples/demo/scene.json
scene=$(realpath -m -- "${1:-$demo}")
out=$(realpath -m -- "${VANTOR_OUT:-$repo/out}")
cd "$repo"
if [[ ! -f $scene ]]; then
    echo "run.sh: no scene description \"${1:-$demo}\"" >&2
    exit 2
fi
# The demo's files are named after it, however its path is spelled; another scene's after its file.
name=$(basename "$scene" .json)
[[ $scene == "$(realpath -- "$demo")" ]] && name=demo

mkdir -p build "$out"
log=$repo/build/setup.log
echo "Building (packages, configure, compile; log in $log) ..."
if ! ./setup.sh >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "run.sh: the build failed; the whole log is in $log" >&2
    exit 1
fi
echo "Built."

plugins=build/plugins
# The host is 3ds Max 2015; its stubs find the plug-in library where an installer would have named it: the
# load-path variable holds the quoted folder followed by a blank. The 2014 stubs find nothing for this host.
export VANTOR_3DSMAX_2015_LOAD_PATH="\"$PWD/$plugins\" "
rm -f "$out/$name".vxr "$out/$name".jpg "$out/$name"_*.vxr
# The plug-in writes its settings and logs into 3ds Max's plug-in configuration folder, kept inside build/.
# The JPEG goes through the renderer's own format (chosen by name, as in the save dialog), which writes the Exif block.
# Not in quiet mode, as 3ds Max runs for a person: what the renderer's error window shows (a missing texture, say)
# is told on the console.
build/bin/maxhost --plugins "$plugins" --plugcfg-dir build/plugcfg --scene "$scene" \
    --render "$out/$name.vxr" --save-frame "$out/$name.jpg" --save-format "Vantor JPEG Image Format" --summary
# The renderer's own figures, from the layered file's attributes.
attribute() { exrheader "$out/$name.vxr" | sed -n "s/^vantor\.stats\.$1 (type int): //p"; }
echo "  passes       $(attribute passes) (the render core's own rendering time: $(attribute time) ms, within the render time)"

editor=$repo/build/bin/VantorImageEditor.Gui_Release
echo
if [[ -n ${DISPLAY:-} ]]; then
    echo "Opening the render in the image editor: $editor $out/$name.vxr"
    nohup "$editor" "$out/$name.vxr" >"$out/editor.log" 2>&1 &
else
    echo "No display: to look at the render, run on a display: $editor $out/$name.vxr"
fi
