#!/usr/bin/env bash
# Renders a plane whose Standard material shows a Bitmap map through the headless host, once for each image file
# format the application reads: the albedo is the file's colour. A missing file is reported as a missing asset in
# the renderer's log; a file that is no image is reported by the image format, and both render without the image.
# Usage: BitmapFilesRender.sh <maxhost> <plug-in folder> <scene> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

. "$(dirname "$0")/ColourChecks.sh"

# Renders the scene with the Bitmap map's file $2 as the case $1; the albedo image is then $work/$1_Albedo.vxr.
render() {
    sed "s|\"IMAGE\"|\"$2\"|" "$scene" >"$work/$1.json"
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/$1.json" --quiet --gamma 2.2 \
        --render "$work/$1.vxr" >"$work/$1.txt" 2>&1; then
        echo "$1: the render failed:"
        cat "$work/$1.txt"
        failed=1
        return 1
    fi
}

# The 8-bit files hold gamma-encoded values, which the render sees linear with the file gamma 2.2 (0.8 as
# 0.8^2.2 = 0.6121, 0.2 as 0.02899, 0.4 as 0.1332, 0.6 as 0.3250, 0.3 as 0.07073), to half a step of 1/255, the JPEG
# one to a few steps; the OpenEXR file holds linear values, taken as they are.
oiiotool --pattern constant:color=0.8,0.2,0.4 8x8 3 -d uint8 -o "$work/colour.png"
oiiotool --pattern constant:color=0.2,0.6,0.3 8x8 3 -d uint8 -o "$work/colour.jpg"
oiiotool --pattern constant:color=0.75,0.3,0.05 8x8 3 -d half -o "$work/colour.exr"
for c in "png 0.6121 0.02899 0.1332 0.004" "jpg 0.02899 0.3250 0.07073 0.012" "exr 0.75 0.3 0.05 0.001"; do
    read -r ext r g b tolerance <<<"$c"
    if render "$ext" "colour.$ext"; then
        expectColour "$work/${ext}_Albedo.vxr" "" "$r $g $b" "$tolerance"
    fi
done

# Neither a missing file nor one that is no image stops the render; each is said, naming the file.
printf 'this is no image' >"$work/garbled.png"
for c in missing garbled; do
    if render "$c" "$c.png"; then
        expectColour "$work/${c}_Albedo.vxr" "" "0 0 0"
    fi
done
log="$work/config/vantor/VantorMax2015_log.txt"
if ! grep -qF "Required asset file(s) could not be located:" "$log" || ! grep -qF "missing.png" "$log"; then
    echo "missing: the log does not name the missing file:"
    cat "$log"
    failed=1
fi
if ! grep -qF "$work/garbled.png" "$work/garbled.txt"; then
    echo "garbled: the run does not name the file that is no image:"
    cat "$work/garbled.txt"
    failed=1
fi

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
exit $failed
