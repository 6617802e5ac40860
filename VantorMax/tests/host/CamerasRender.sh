#!/usr/bin/env bash
# A ball above the point the camera looks at lies in the upper half of the image, and none of it in the lower half,
# for a free camera and for targeted ones (aimed by their transform, or at a target position), all looking at the
# same point from the same place. Through the free camera: every projection renders the ball and the host succeeds,
# a stereo panorama shows it to both eyes, the depth of field blurs the ball's edge the more the wider the aperture,
# and a shifted lens moves the picture sideways without zooming it. Looking down at a plane, the element files hold normals and depth as they are,
# whatever the exposure, while the light elements follow it.
# Usage: CamerasRender.sh <maxhost> <plug-in folder> <scene description> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

. "$(dirname "$0")/ColourChecks.sh"

# The mean alpha of a part of the image (WxH+X+Y).
coverage() {
    oiiotool "$1" ${2:+--cut "$2"} --ch A --printstats | sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\).*/\1/p'
}

# The mean of A (1 - A) over the image: how much of it is partly covered.
softness() {
    oiiotool "$1" --ch A --dup --mulc -1 --addc 1 --mul --printstats |
        sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\).*/\1/p'
}

# Renders case $1 from the scene description $2; answers whether the host succeeded.
renderCase() {
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$2" --quiet \
        --render "$work/$1.vxr" >"$work/$1.txt" 2>&1; then
        echo "$1: the render failed:"
        cat "$work/$1.txt"
        failed=1
        return 1
    fi
}

# Renders case $1 through the free camera with the extra camera parameters $2 and $3 passes.
renderFree() {
    sed -e "s/\"targeted\": false, \"fov\": 1.0/\"targeted\": false, \"fov\": 1.0, $2/" \
        -e "s/\"main_passLimit\": 1/\"main_passLimit\": $3/" "$scene" >"$work/$1.json"
    renderCase "$1" "$work/$1.json"
}

# Whether awk finds the condition $2 true of the numbers $3...; prints the failure $1 otherwise.
check() {
    local what=$1 condition=$2
    shift 2
    if ! awk -v a="${1:-}" -v b="${2:-}" -v c="${3:-}" -v d="${4:-}" "BEGIN { exit !($condition) }"; then
        echo "$what"
        failed=1
    fi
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

# Each projection the camera offers renders the ball, and the host says so (the orthographic view 400 units wide).
for projection in 0 1 2 3 4 5; do
    if renderFree "projection$projection" "\"projection\": $projection, \"orthoViewSize\": 400" 16; then
        seen=$(coverage "$work/projection$projection.vxr")
        echo "projection $projection: ball coverage $seen"
        check "projection $projection: the ball is not there" "a > 0" "$seen"
    fi
done

# A stereo spherical image shows the ball to both eyes: the left eye's half above, the right eye's below.
if renderFree stereo '"projection": 2, "enableVr": true, "vrEyeSeparation": 6.5' 16; then
    top=$(coverage "$work/stereo.vxr" 80x25+0+0)
    bottom=$(coverage "$work/stereo.vxr" 80x25+0+25)
    echo "stereo: ball coverage $top in the top half, $bottom in the bottom half"
    check "stereo: the ball is not seen by both eyes" "a > 0 && b > 0" "$top" "$bottom"
fi

# The focus lies in front of the ball: the wider the aperture, the softer its edge; the ball keeps its coverage. A
# film a metre wide (the scene is in inches) gives a lens long enough to blur it visibly.
sharp=""
for stop in 16 2 0.5; do
    if renderFree "fStop$stop" "\"enableDof\": true, \"targetDistance\": 200, \"sensorWidth\": 1000, \"fStop\": $stop" 32; then
        soft=$(softness "$work/fStop$stop.vxr")
        seen=$(coverage "$work/fStop$stop.vxr")
        echo "f/$stop: edge softness $soft, ball coverage $seen"
        if [ -n "$sharp" ]; then
            check "f/$stop: the edge is not softer than at the narrower aperture" "a > 1.3 * b" "$soft" "$lastSoft"
            check "f/$stop: the blur changed the ball's coverage" "a > 0.85 * b && a < 1.15 * b" "$seen" "$sharp"
        else
            sharp=$seen
        fi
        lastSoft=$soft
    fi
done

# A lens shifted by a quarter of the image width moves the picture that far (the centre looks to the left, so the
# ball moves right) and keeps its scale: the shifted image's columns 20 to 79 are the plain image's columns 0 to 59.
if renderFree plain '"horizontalShift": 0' 32 && renderFree shifted '"horizontalShift": 0.25' 32; then
    before=$(coverage "$work/plain.vxr" 60x50+0+0)
    after=$(coverage "$work/shifted.vxr" 60x50+20+0)
    left=$(coverage "$work/shifted.vxr" 20x50+0+0)
    echo "shift: ball coverage $before before, $after after the shift, $left in the columns it left"
    check "shift: the picture did not move by the shift, or it zoomed" "a > 0 && b > 0.95 * a && b < 1.05 * a && c == 0" \
        "$before" "$after" "$left"
fi

# The element files keep data as it is (a normal (0, 0, 1), a depth of 300 over a range of 100 is 3) at any exposure,
# while the light element follows the exposure: the render settings' or the camera's own (case "Camera").
for ev in 0 2 Camera; do
    if [ "$ev" = Camera ]; then
        camera=', "exposureSource": 1, "simpleExposure": 2'
        settings=0
    else
        camera=''
        settings=$ev
    fi
    sed -e "s/@EXPOSURE@/$settings/" -e "s/@CAMERA@/$camera/" "$(dirname "$scene")/camera-elements-scene.json" \
        >"$work/elements$ev.json"
    if renderCase "elements$ev" "$work/elements$ev.json"; then
        for entry in "Normals|0 0 1" "ZDepth|3 3 3"; do
            element=${entry%%|*}
            got=$(meanColour "$work/elements${ev}_$element.vxr")
            echo "exposure $ev $element: $got, expected ${entry#*|}"
            if ! sameColour "$got" "${entry#*|}" 0.002; then
                echo "exposure $ev $element: the element file does not hold its values"
                failed=1
            fi
        done
    fi
done
direct0=$(meanColour "$work/elements0_Direct.vxr" | cut -d' ' -f1)
direct2=$(meanColour "$work/elements2_Direct.vxr" | cut -d' ' -f1)
directCamera=$(meanColour "$work/elementsCamera_Direct.vxr" | cut -d' ' -f1)
echo "direct light at exposure 0: $direct0, at exposure 2: $direct2, at the camera's exposure 2: $directCamera"
check "the direct light element does not follow the exposure" "a > 0 && b > 1.5 * a" "$direct0" "$direct2"
check "the camera's exposure does not reach the light element" "a > b - 0.002 && a < b + 0.002" "$directCamera" \
    "$direct2"

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
