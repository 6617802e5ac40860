#!/usr/bin/env bash
# The headless host lists the renderer's classes, which end with its two image formats, and renders a small scene
# (a lit ball before a free camera, with an albedo element) through each: the JPEG one under the marked "jpg"
# extension, which is written without the mark, and the layered EXR one, whose files are read back by OpenEXR's and
# OpenImageIO's tools.
# Usage: ImageFormatsRender.sh <maxhost> <plug-in folder> <scene description> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0
fail() {
    echo "$1"
    failed=1
}

"$host" --plugins "$plugins" --plugcfg-dir "$work/config" --list >"$work/list.txt" 2>&1 || fail "--list failed"
# The renderer's class lines: those after its file line up to the next file line.
classes=$(awk -F'\t' '/^[^\t]/ { inside = ($1 ~ /^VantorMax.*\.dlr$/) ; next } inside && $1 == "" { print $2 }' \
    "$work/list.txt")
last_two=$(printf '%s\n' "$classes" | tail -n 2 | paste -sd ' ')
if [ "$last_two" != "vantorExr vantorJpg" ]; then
    fail "the renderer's classes do not end with the two image formats: $(printf '%s\n' "$classes" | paste -sd ',')"
fi

render() {
    "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$scene" --render "$1" >"$work/render.txt" 2>&1
    local rc=$?
    if [ $rc -ne 0 ] || ! grep -qF "render	$1" "$work/render.txt"; then
        fail "rendering to $1 failed:"
        cat "$work/render.txt"
    fi
}

render "$work/out.jpg"$'\u200b'
if [ ! -s "$work/out.jpg" ]; then
    fail "no out.jpg was written:"
    ls "$work"
elif [ "$(head -c 2 "$work/out.jpg" | od -An -tx1 | tr -d ' ')" != "ffd8" ]; then
    fail "out.jpg is no JPEG file"
fi

# The number one statistic of one channel of a file, as OpenImageIO reads it.
stat() {
    oiiotool "$1" --ch "$2" --printstats 2>&1 | sed -n "s/^ *Stats $3: \([^ ]*\).*/\1/p"
}
above() {
    awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value > limit) }'
}

# The layered file and its element's file, as readers that are not ours see them; the first fault ends the check.
check_vxr() {
    local file=$work/out.vxr header channels channel
    if ! header=$(exrheader "$file" 2>&1); then
        fail "exrheader cannot read out.vxr: $header"
        return
    fi
    if ! grep -qF "vantor.isvantorexr (type int): 1" <<<"$header" ||
        ! grep -qF "dataWindow (type box2i): (0 0) - (15 9)" <<<"$header"; then
        fail "out.vxr is not the render core's 16 x 10 layered file: $header"
        return
    fi
    channels=$(oiiotool --info -v "$file" 2>&1 | sed -n 's/^ *channel list: //p')
    # The sample weights (passes per pixel) go with every render, so that renders of one scene can be merged.
    if [ "$channels" != "R, G, B, A, VANTOR_FB_WEIGHTS, Albedo.R, Albedo.G, Albedo.B, Albedo.A" ]; then
        fail "out.vxr holds the channels \"$channels\""
        return
    fi
    # The ball covers part of the frame, lit: alpha is 1 on it and 0 around it, and the beauty and the albedo are
    # not black. No sample is NaN.
    if [ "$(stat "$file" A Min)" != "0.000000" ] || [ "$(stat "$file" A Max)" != "1.000000" ]; then
        fail "out.vxr's alpha does not show the ball"
        return
    fi
    for channel in R Albedo.R; do
        if ! above "$(stat "$file" "$channel" Max)" 0 || [ "$(stat "$file" "$channel" NanCount)" != "0" ]; then
            fail "out.vxr's $channel is black or holds NaN"
            return
        fi
    done
    if ! above "$(stat "$work/out_Albedo.vxr" R Max)" 0; then
        fail "the element's file out_Albedo.vxr is missing or black"
    fi
}

render "$work/out.vxr"
check_vxr

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
fi
