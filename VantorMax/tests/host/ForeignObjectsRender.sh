#!/usr/bin/env bash
# Through the headless host, with stand-ins for other firms' objects loaded beside the renderer:
# - a hair object (strand interface) and an instancing object (element interfaces) both show in the frame;
# - a plane whose material displaces it is nearer the camera above it, in the Z-depth element, than the same plane
#   with the displacement switched off;
# - a particle system whose material shows the particle-age map gives each particle's faces the colour of that
#   particle's age (young: white towards red; old: red towards yellow), in the albedo element.
# Usage: ForeignObjectsRender.sh <maxhost> <renderer plug-in folder> <foreign objects folder> <scene folder> <work>
set -u
host=$1
plugins=$2
foreign=$3
scenes=$4
work=$5
rm -rf "$work"
mkdir -p "$work/config"
failed=0
fail() {
    echo "$1"
    failed=1
}

render() {
    if ! "$host" --plugins "$plugins" --plugins "$foreign" --plugcfg-dir "$work/config" --scene "$1" --quiet \
        --render "$2" >"$2.txt" 2>&1; then
        fail "rendering $1 failed:"
        cat "$2.txt"
        return 1
    fi
}
# The mean of one channel over a part of the image (WxH+X+Y).
mean() {
    oiiotool "$1" --ch "$2" --cut "$3" --printstats 2>&1 | sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\).*/\1/p'
}
check() {
    if ! awk -v a="$2" -v b="$3" "BEGIN { exit !($4) }"; then
        fail "$1 ($2, $3)"
    fi
}

if render "$scenes/foreign-objects-scene.json" "$work/foreign.vxr"; then
    strands=$(mean "$work/foreign.vxr" A 12x50+26+0)
    elements=$(mean "$work/foreign.vxr" A 12x50+42+0)
    echo "coverage: strands $strands, elements $elements"
    check "the strands or the elements do not show" "$strands" "$elements" "a > 0.02 && b > 0.02"
fi

sed 's/"texmapOnDisplacement": true/"texmapOnDisplacement": false/' "$scenes/displacement-scene.json" \
    >"$work/flat.json"
if render "$scenes/displacement-scene.json" "$work/displaced.vxr" && render "$work/flat.json" "$work/flat.vxr"; then
    displaced=$(mean "$work/displaced.vxr" ZDepth.R 6x6+7+7)
    flat=$(mean "$work/flat.vxr" ZDepth.R 6x6+7+7)
    echo "Z-depth: displaced $displaced, flat $flat"
    check "the displaced plane is not nearer than the flat one" "$displaced" "$flat" "a < b - 0.0001"
fi

if render "$scenes/particle-age-scene.json" "$work/particles.vxr"; then
    young=$(mean "$work/particles.vxr" Albedo.B 8x8+7+6)
    old=$(mean "$work/particles.vxr" Albedo.B 8x8+25+6)
    echo "albedo blue: young particle $young, old particle $old"
    # Relative ages 0.1 and 0.9 of the default map (white at 0, red at 0.5, yellow at 1): blue 0.8 and 0.
    check "the particles do not show their own ages" "$young" "$old" "a > 0.7 && a < 0.9 && b < 0.1"
fi

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
