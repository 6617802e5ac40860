#!/usr/bin/env bash
# A ball above the point the camera looks at lies in the upper half of the image, and none of it in the lower half,
# for a free camera and for targeted ones (aimed by their transform, or at a target position), all looking at the
# same point from the same place.
# Usage: CamerasRender.sh <maxhost> <plug-in folder> <scene description> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

# The mean alpha of a part of the image (WxH+X+Y).
coverage() {
    oiiotool "$1" --ch A --cut "$2" --printstats | sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\).*/\1/p'
}

for camera in Free Aimed Pointed; do
    sed "s/\"camera\": \"Free\"/\"camera\": \"$camera\"/" "$scene" >"$work/$camera.json"
    image="$work/$camera.vxr"
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/$camera.json" --quiet \
        --render "$image" >"$work/$camera.txt" 2>&1; then
        echo "$camera: the render failed:"
        cat "$work/$camera.txt"
        failed=1
        continue
    fi
    upper=$(coverage "$image" 80x25+0+0)
    lower=$(coverage "$image" 80x25+0+25)
    echo "$camera: ball coverage upper half $upper, lower half $lower"
    if ! awk -v u="$upper" -v l="$lower" 'BEGIN { exit !(u > 0.01 && l == 0) }'; then
        echo "$camera: the ball is not (only) in the upper half"
        failed=1
    fi
done

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
