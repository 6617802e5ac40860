#!/usr/bin/env bash
# Through the headless host, the material editor's preview of a lit material and then a production render in one
# run: the preview is lit by the default lights the material editor gives it; the production render of a scene
# without lights gets none (its plane is there, with its albedo, but unlit) and its output and element files are
# written although a preview rendered before.
# Usage: PreviewRender.sh <maxhost> <plug-in folder> <scene> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

. "$(dirname "$0")/ColourChecks.sh"

printf '{ "commands": [{ "renderSlot": 0, "output": "%s" }] }\n' "$work/slot0.vxr" >"$work/commands.json"
if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$scene" --commands "$work/commands.json" \
    --quiet --render "$work/frame.vxr" >"$work/run.txt" 2>&1; then
    echo "the run failed:"
    cat "$work/run.txt"
    failed=1
fi
for file in slot0.vxr frame.vxr frame_Albedo.vxr; do
    if [ ! -s "$work/$file" ]; then
        echo "$file was not written"
        failed=1
    fi
done
if [ $failed -eq 0 ]; then
    # The sphere of the preview, lit from the viewer's side: its red is well above black, its green and blue low.
    slot=$(meanColour "$work/slot0.vxr")
    echo "slot0.vxr: mean $slot"
    if ! awk -v c="$slot" 'BEGIN { split(c, v, " "); exit !(v[1] > 0.05 && v[1] > 4 * v[2] && v[1] > 4 * v[3]) }'; then
        echo "slot0.vxr: the preview of the red material is not lit red"
        failed=1
    fi
    expectColour "$work/frame.vxr" "" "0 0 0"
    expectColour "$work/frame_Albedo.vxr" "" "0.8 0.1 0.1"
fi

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
exit $failed
