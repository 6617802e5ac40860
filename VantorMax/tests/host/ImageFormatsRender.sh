#!/usr/bin/env bash
# The headless host lists the renderer's classes, which end with its two image formats, and renders a small scene
# through the JPEG one under the marked "jpg" extension, which is written without the mark.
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

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
fi
