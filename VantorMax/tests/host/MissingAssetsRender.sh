#!/usr/bin/env bash
# Renders the demo scene through the headless host with its texture and its light's profile missing: the run ends
# well, and the console names both files, as the renderer's error window does, and the summary counts the messages.
# Usage: MissingAssetsRender.sh <maxhost> <plug-in folder> <demo scene> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

# The demo with its two files named where there are none.
python3 - "$scene" "$work/scene.json" "$work/gone" <<'PYTHON'
import json, sys
scene = json.load(open(sys.argv[1]))
for entry in scene["objects"]:
    parameters = entry.get("parameters", {})
    if "filename" in parameters:
        parameters["filename"] = sys.argv[3] + "/missing-tiles.png"
    if "iesFile" in parameters:
        parameters["iesFile"] = sys.argv[3] + "/missing-profile.ies"
scene["render"]["parameters"]["main_passLimit"] = 1
json.dump(scene, open(sys.argv[2], "w"))
PYTHON

"$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/scene.json" --render "$work/out.vxr" \
    --size 40x25 --summary >"$work/console.txt" 2>&1
status=$?
if ((status != 0)); then
    echo "the run failed with $status:"
    failed=1
fi
# The message names the files on its own lines, after its first.
if ! grep -q "^\(Warning\|Error\): " "$work/console.txt"; then
    echo "the console shows no message:"
    failed=1
fi
for file in missing-tiles.png missing-profile.ies; do
    if ! grep -q "$file" "$work/console.txt"; then
        echo "the console does not name $file:"
        failed=1
    fi
done
if ! grep -Eq "^  messages +[0-9]+ warnings?, [0-9]+ errors? \(shown above" "$work/console.txt" ||
    grep -Eq "^  messages +0 warnings, 0 errors" "$work/console.txt"; then
    echo "the summary does not count the messages:"
    failed=1
fi
if ((failed)); then
    cat "$work/console.txt"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "1 passed, 0 failed"
