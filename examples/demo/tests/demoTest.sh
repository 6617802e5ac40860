#!/usr/bin/env bash
# The main job's checks, run by CTest:
#   demoTest.sh render BUILD SOURCE WORK   renders the demo scene small through the stub-loaded plug-ins and compares
#                                          the beauty with the reference image within a tolerance; the light-select
#                                          layers together must give the beauty; the JPEG carries its Exif, clips
#                                          at most 2 % of its pixels and shows what the image editor shows of the
#                                          layered file; the editor's light mix at neutral is the beauty, and the
#                                          editor denoises the render and merges two renders of it.
#   demoTest.sh bare BUILD SOURCE WORK     renders the demo as "--scene scene.json" from the scene's own folder: its
#                                          relative asset names must be found, so the beauty matches the reference.
#   demoTest.sh editor BUILD SOURCE WORK   renders the demo and opens it in the image editor on the display; a
#                                          screenshot must differ from the empty editor's over a large part of the
#                                          screen (skipped, code 77, without a display).
set -euo pipefail
mode=$1 build=$2 source=$3 work=$4
scene=$source/examples/demo/scene.json
reference=$source/examples/demo/tests/reference.exr
render=$work/demo.vxr
mkdir -p "$work"

# The image's channels whose names start with a layer, as "name" lines.
channels() { exrheader "$1" | sed -n 's/^ *\([^ ,]*\), [0-9]*-bit.*/\1/p'; }

# Renders the scene (the demo unless a second argument names another) at the size given (WIDTHxHEIGHT) into the
# work folder, as demo.vxr and demo.jpg, or under the name given third.
render_demo() {
    export VANTOR_3DSMAX_2015_LOAD_PATH="\"$build/plugins\" "
    local name=${3:-demo}
    rm -f "$work/$name".* "$work/$name"_*
    "$build/bin/maxhost" --plugins "$build/plugins" --plugcfg-dir "$work/plugcfg" --scene "${2:-$scene}" --quiet \
        --render "$work/$name.vxr" --size "$1" --save-frame "$work/$name.jpg" --save-format "Vantor JPEG Image Format"
}

# The beauty against the reference: at most 1 % of the pixels may differ by more than 0.02.
like_reference() {
    oiiotool "$render" --ch R,G,B "$reference" --ch R,G,B --fail 0.02 --failpercent 1 --warn 0.02 --diff
}

case $mode in
bare)
    # The plug-ins' logs of an earlier run must not speak for this one.
    rm -rf "$work/plugcfg"
    (cd "$(dirname "$scene")" && render_demo 160x100 "$(basename "$scene")") 2>&1 | tee "$work/bare.log"
    if grep -rqs "could not be located" "$work/bare.log" "$work/plugcfg"; then
        echo "a bare scene name leaves its assets unfound" >&2
        exit 1
    fi
    like_reference
    ;;
render)
    render_demo 160x100
    like_reference
    # A non-trivial image, not one colour.
    if oiiotool --stats "$render" | grep -q "Constant: Yes"; then
        echo "the beauty is one colour" >&2
        exit 1
    fi
    # Every element is in the layered file and in a file of its own.
    for element in Albedo Normals ZDepth Direct; do
        channels "$render" | grep -q "^$element\\." || { echo "no $element layer in $render" >&2; exit 1; }
        [[ -s $work/demo_$element.vxr ]] || { echo "no file of its own for $element" >&2; exit 1; }
    done
    # The light-select layers (the lamp, the sun, and the rest: the sky) add up to the beauty.
    mapfile -t selects < <(channels "$render" | sed -n 's/^\(LightSelect[^.]*\)\.R$/\1/p')
    ((${#selects[@]} == 3)) || { echo "the render has ${#selects[@]} light-select layers, not 3" >&2; exit 1; }
    sum=(oiiotool)
    for layer in "${selects[@]}"; do
        sum+=("$render" --ch "$layer.R,$layer.G,$layer.B" --chnames R,G,B)
    done
    for ((i = 1; i < ${#selects[@]}; ++i)); do sum+=(--add); done
    "${sum[@]}" "$render" --ch R,G,B --fail 0.001 --failpercent 0 --warn 0.001 --diff
    check=$build/bin/VantorImageEditorRenderCheck
    # With every light at 1.0 and white the editor's light mix is the beauty.
    "$check" lightmix "$render" 0.001
    # The JPEG is the image as the render settings map it, as the editor shows the layered file.
    "$check" canvas "$render" "$work/demo.jpg" 0.02
    # Hardly any of it is clipped: at most 2 % of the pixels have a channel at 255.
    clipped=$(convert "$work/demo.jpg" -separate -evaluate-sequence max -threshold 99.9% -format "%[fx:mean*100]" info:)
    echo "clipped pixels in demo.jpg: $clipped %"
    awk -v share="$clipped" 'BEGIN { exit !(share <= 2) }' || { echo "demo.jpg clips $clipped % of its pixels" >&2; exit 1; }
    # The render gathered what the denoisers read: the editor denoises its beauty with the full filter and with
    # firefly removal.
    for mode in 2 1; do
        "$check" denoise "$render" "$mode"
    done
    # A second render of the demo with other passes merges with the first: passes add up, pixels average by weight.
    python3 - "$scene" "$work/fewer-passes.json" <<'PYTHON'
import json, os, sys
scene = json.load(open(sys.argv[1]))
scene["render"]["parameters"]["main_passLimit"] = 5
# The scene's files are named relative to the scene's folder.
folder = os.path.dirname(os.path.abspath(sys.argv[1]))
for entry in scene["objects"]:
    for key in ("filename", "iesFile"):
        if key in entry.get("parameters", {}):
            entry["parameters"][key] = os.path.join(folder, entry["parameters"][key])
json.dump(scene, open(sys.argv[2], "w"))
PYTHON
    render_demo 160x100 "$work/fewer-passes.json" second
    "$check" merge "$render" "$work/second.vxr"
    exiftool -s -s -s -ExifByteOrder "$work/demo.jpg" | grep -q . || { echo "no Exif block in demo.jpg" >&2; exit 1; }
    # The Exif fields the renderer writes, read back by an independent reader: a scene without warps has the empty
    # compact warp list "$" as description and maker note (a maker note of no known maker reads as unknown text),
    # the empty warp list as JSON comment, and the render core's version as model.
    exif() { exiftool -s -s -s "-$1" "$work/demo.jpg"; }
    expect_exif() {
        [[ $(exif "$1") == "$2" ]] || { echo "Exif $1 is \"$(exif "$1")\", not \"$2\"" >&2; exit 1; }
    }
    expect_exif ImageDescription '$'
    expect_exif MakerNoteUnknownText '$'
    expect_exif Make 'Vantor Renderer'
    expect_exif XPComment '{ "Warps": [ ]}'
    [[ $(exif Model) =~ ^[0-9]+(\.[0-9]+)+$ ]] || { echo "Exif Model \"$(exif Model)\" is no version" >&2; exit 1; }
    ;;
editor)
    if [[ -z ${DISPLAY:-} ]]; then
        echo "no display"
        exit 77
    fi
    render_demo 640x400
    # The screen with the editor empty, then with the render open: the render must change a large part of it.
    shoot() {
        "$build/bin/VantorImageEditor.Gui_Release" "$@" &
        local editor=$!
        for ((i = 0; i < 100; ++i)); do
            xdotool search --onlyvisible --pid "$editor" >/dev/null 2>&1 && break
            sleep 0.2
        done
        sleep 3
        import -window root "$work/$name.png"
        kill "$editor"
        wait "$editor" 2>/dev/null || true
    }
    name=empty shoot
    name=editor shoot "$render"
    changed=$(compare -metric AE "$work/empty.png" "$work/editor.png" null: 2>&1 || true)
    echo "the render changed $changed pixels of the screen"
    ((${changed%% *} > 50000))
    ;;
*)
    echo "demoTest.sh: unknown mode \"$mode\"" >&2
    exit 2
    ;;
esac
