#!/usr/bin/env bash
# Renders small scenes through the headless host and compares the albedo of the image's parts with what they show:
# a Normal Bump map over a Checker in a diffuse slot (directly, and under a Mix map that goes through 3ds Max) shows
# the Checker's two colours in alternating quarters; a Falloff map whose two amounts are stored as 50 (percent) shows
# half of its red maps over black; the material override keeps a standard material while "preserve unsupported" is
# on and replaces it (blue) while it is off.
# Usage: MapConversionsRender.sh <maxhost> <plug-in folder> <scene folder> <work folder>
set -u
host=$1
plugins=$2
scenes=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

. "$(dirname "$0")/ColourChecks.sh"

# Renders the description $2 as the case $1; the albedo image is then $work/$1_Albedo.vxr.
render() {
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$2" --quiet --render "$work/$1.vxr" \
        >"$work/$1.txt" 2>&1; then
        echo "$1: the render failed:"
        cat "$work/$1.txt"
        failed=1
        return 1
    fi
}

# Whether the albedo of case $1 in part $2 is the colour "$3" (three numbers).
expect() {
    local got
    got=$(meanColour "$work/$1_Albedo.vxr" "$2")
    echo "$1 $2: albedo $got, expected $3"
    if ! sameColour "$got" "$3"; then
        echo "$1 $2: wrong albedo"
        failed=1
    fi
}

# The quarters of the 40 x 40 image, away from the Checker's cell borders at its centre lines: the Checker shows its
# first colour where its two cell indices have an odd sum (the upper left and the lower right quarter).
FIRST="0.9 0.1 0.2"
SECOND="0.1 0.3 0.8"
checkerQuarters() {
    expect "$1" 10x10+5+5 "$FIRST"
    expect "$1" 10x10+25+5 "$SECOND"
    expect "$1" 10x10+5+25 "$SECOND"
    expect "$1" 10x10+25+25 "$FIRST"
}

if render normalBump "$scenes/normal-bump-scene.json"; then
    checkerQuarters normalBump
fi
sed 's/"diffuseMap": "bump"/"diffuseMap": "mix"/' "$scenes/normal-bump-scene.json" >"$work/underMix.json"
if render underMix "$work/underMix.json"; then
    checkerQuarters underMix
fi

if render falloff "$scenes/falloff-scene.json"; then
    expect falloff 40x40+0+0 "0.5 0 0"
fi

for preserve in true false; do
    sed "s/\"mtlOverride.preserveUnsupportedMtl\": true/\"mtlOverride.preserveUnsupportedMtl\": $preserve/" \
        "$scenes/override-scene.json" >"$work/override-$preserve.json"
    if render "override-$preserve" "$work/override-$preserve.json"; then
        if [ "$preserve" = true ]; then
            expect "override-$preserve" 40x40+0+0 "1 0 0"
        else
            expect "override-$preserve" 40x40+0+0 "0 0 1"
        fi
    fi
done

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
