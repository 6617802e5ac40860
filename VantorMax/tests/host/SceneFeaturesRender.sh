#!/usr/bin/env bash
# Through the headless host, the renderer's own classes that a scene reaches through a node's modifier stack and a
# standard light's shadow type, each rendered twice with its main parameter changed:
# - VantorDisplacementMod on the ground's stack: raising levelMax from 0 to 20 under a white map brings the ground
#   nearer the camera above it (Z-depth falls);
# - VantorShadows as an Omni's shadow type: the ball between the lamp and the ground casts a hard shadow (its
#   centre darker than the lit ground) whose centre the lamp partly reaches once areaShadows is on.
# Usage: SceneFeaturesRender.sh <maxhost> <plug-in folder> <scene> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

# The mean of one channel of the layered file over a part of the image (WxH+X+Y).
mean() {
    oiiotool "$1" --ch "$2" --cut "$3" --printstats 2>&1 | sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\).*/\1/p'
}
check() {
    if ! awk -v a="$2" -v b="$3" "BEGIN { exit !($4) }"; then
        echo "$1 ($2, $3)"
        failed=1
    fi
}

# Renders the scene with levelMax $2 and areaShadows $3 as the case $1 ($work/$1.vxr).
render() {
    sed -e "s/LIFT/$2/" -e "s/AREA/$3/" "$scene" >"$work/$1.json"
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/$1.json" --quiet \
        --render "$work/$1.vxr" >"$work/$1.txt" 2>&1; then
        echo "$1: the render failed:"
        cat "$work/$1.txt"
        failed=1
        return 1
    fi
}

# class, parameter, case A (levelMax areaShadows), case B, channel, region, expected relation of A's and B's means
cases=(
    "VantorDisplacementMod|levelMax|0 false|20 false|ZDepth.R|8x8+16+16|b < a - 0.0001"
    "VantorShadows|areaShadows|0 false|0 true|R|4x4+18+18|b > a + 0.01"
)
for c in "${cases[@]}"; do
    IFS='|' read -r class parameter first second channel region relation <<<"$c"
    name="${class}_${parameter}"
    # shellcheck disable=SC2086
    if render "${name}_A" $first && render "${name}_B" $second; then
        a=$(mean "$work/${name}_A.vxr" "$channel" "$region")
        b=$(mean "$work/${name}_B.vxr" "$channel" "$region")
        echo "$class $parameter: $channel over $region: $a ($first), $b ($second)"
        check "$class $parameter: expected $relation" "$a" "$b" "$relation"
    fi
done

# The hard shadow is there at all: its centre is darker than the lit ground in a corner.
if [ -f "$work/VantorShadows_areaShadows_A.vxr" ]; then
    centre=$(mean "$work/VantorShadows_areaShadows_A.vxr" R 4x4+18+18)
    lit=$(mean "$work/VantorShadows_areaShadows_A.vxr" R 4x4+2+2)
    echo "VantorShadows: hard shadow centre $centre, lit ground $lit"
    check "VantorShadows: the ball casts no shadow" "$centre" "$lit" "b > 0.01 && a < 0.3 * b"
fi

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
exit $failed
