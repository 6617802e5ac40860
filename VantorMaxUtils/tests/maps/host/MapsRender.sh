#!/usr/bin/env bash
# A sunlit material's diffuse is a distance map with its four sub-maps (colour maps and a bitmap map as the far input):
# with nothing listed to measure from, every point is far, so the render shows the bitmap's image. The host's summary
# reaches the four sub-maps through the map's sub-map slots. Setting another file on the bitmap map while the scene
# is open reloads it: the next render shows the new image.
# Usage: MapsRender.sh <maxhost> <plug-in folder> <scene description> <work folder>
set -u
host=$1
plugins=$2
scene=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0
oiiotool --pattern constant:color=1,0,0 16x16 3 -d uint8 -o "$work/red.png"
oiiotool --pattern constant:color=0,1,0 16x16 3 -d uint8 -o "$work/green.png"
cp "$scene" "$work/scene.json"
# The command sets the file as a user picks it: by its full path.
cat >"$work/reload.json" <<END
{ "commands": [{ "set": "filename", "object": "farMap", "value": "$work/green.png" }] }
END

# The mean of one channel of the image.
mean() {
    oiiotool "$1" --ch "$2" --printstats | sed -n 's/^ *Stats Avg: *\([0-9.e+-]*\).*/\1/p'
}

# render <name> [host arguments...]: renders the scene into <name>.vxr, the run's report in <name>.txt.
render() {
    local name=$1
    shift
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --image-dir "$work" --scene "$work/scene.json" \
        "$@" --render "$work/$name.vxr" --summary >"$work/$name.txt" 2>&1; then
        echo "$name: the render failed:"
        cat "$work/$name.txt"
        failed=1
        return 1
    fi
    if ! grep -q " 1 material, 5 maps" "$work/$name.txt"; then
        echo "$name: the summary does not count the distance map with its four sub-maps:"
        grep "maps" "$work/$name.txt"
        failed=1
    fi
}

# check <name> <channel that shows> <channel that does not>
check() {
    local shown hidden
    shown=$(mean "$work/$1.vxr" "$2")
    hidden=$(mean "$work/$1.vxr" "$3")
    echo "$1: mean $2 $shown, mean $3 $hidden"
    if ! awk -v s="$shown" -v h="$hidden" 'BEGIN { exit !(s > 0.2 && s > 4 * h) }'; then
        echo "$1: the render does not show the bitmap's image"
        failed=1
    fi
}

render first && check first R G
if render reloaded --commands "$work/reload.json"; then
    if ! grep -q "command	1	done" "$work/reloaded.txt"; then
        echo "reloaded: the new file was not set"
        failed=1
    fi
    check reloaded G R
fi

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
