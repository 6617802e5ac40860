#!/usr/bin/env bash
# Through the headless host, a texture bake of a plane (the selected node, its bake set-up naming the renderer's
# Vantor_DiffuseColor bake element) writes the element's file: the plane's texture space, in which its Checker map
# shows its first colour in the upper left and lower right quarters and its second in the others; with the two
# colours swapped, the quarters swap.
# Usage: BakeRender.sh <maxhost> <plug-in folder> <scene> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

. "$(dirname "$0")/ColourChecks.sh"

FIRST="0.9 0.1 0.2"
SECOND="0.1 0.3 0.8"
# Bakes with the Checker's colours $2 and $3 as the case $1; the baked file is then $work/$1_baked.vxr.
bake() {
    sed -e "s|\"BAKED\"|\"$work/$1_baked.vxr\"|" -e "s|\"color1\": \[0.9, 0.1, 0.2\]|\"color1\": [${2// /, }]|" \
        -e "s|\"color2\": \[0.1, 0.3, 0.8\]|\"color2\": [${3// /, }]|" "$scene" >"$work/$1.json"
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/$1.json" --quiet \
        --render "$work/$1.vxr" >"$work/$1.txt" 2>&1 || [ ! -f "$work/$1_baked.vxr" ]; then
        echo "$1: the bake failed:"
        cat "$work/$1.txt"
        failed=1
        return 1
    fi
}

for c in "as-given|$FIRST|$SECOND" "swapped|$SECOND|$FIRST"; do
    IFS='|' read -r name one two <<<"$c"
    if bake "$name" "$one" "$two"; then
        expectColour "$work/${name}_baked.vxr" 6x6+1+1 "$one"
        expectColour "$work/${name}_baked.vxr" 6x6+9+1 "$two"
        expectColour "$work/${name}_baked.vxr" 6x6+1+9 "$two"
        expectColour "$work/${name}_baked.vxr" 6x6+9+9 "$one"
    fi
done

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
exit $failed
