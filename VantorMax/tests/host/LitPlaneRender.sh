#!/usr/bin/env bash
# Renders a plane under a light through the headless host, each case with its own material and light, and checks
# the mean colour of the render elements: what each element holds, the glow of every material's emission, the other
# renderer's material, a layered material's blend, the area light's shapes, a standard light with a projector map, a
# fisheye projection, a camera that cannot be looked through (a failed render fails the run), and that no run leaves
# objects of the plug-ins behind.
# Usage: LitPlaneRender.sh <maxhost> <plug-in folder> <scene template> <work folder>
set -u
host=$1
plugins=$2
template=$3
work=$4
rm -rf "$work"
mkdir -p "$work/config"
failed=0

OMNI='{ "name": "light", "class": "Omni" }'
WHITE='{ "name": "paint", "class": "Standard", "parameters": { "diffuse": [1, 1, 1] } }'
GREEN='[0, 1, 0]'

. "$(dirname "$0")/ColourChecks.sh"

# Renders case $1 with the objects $2 (a "paint" material and a "light"), the camera projection $3 (1 when empty)
# and the camera node's transform $4 (300 units above the plane, looking down, when not given); its elements are
# then $work/$1_<element>.vxr. Answers whether the host succeeded.
render() {
    local objects
    objects=$(printf '%s' "$2" | tr '\n' ' ')
    objects=${objects//&/\\&}
    sed -e "s|@OBJECTS@|$objects|" -e "s|@PROJECTION@|${3:-1}|" \
        -e "s|@CAMERA_TRANSFORM@|${4:-[[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 300]]}|" "$template" >"$work/$1.json"
    "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/$1.json" --quiet \
        --render "$work/$1.vxr" >"$work/$1.txt" 2>&1
    local status=$?
    if grep -q "were not deleted" "$work/$1.txt"; then
        echo "$1: the run left objects of the plug-ins behind:"
        cat "$work/$1.txt"
        failed=1
    fi
    return $status
}

# Renders case $1 (objects $2), which must succeed.
renders() {
    if ! render "$1" "$2"; then
        echo "$1: the render failed:"
        cat "$work/$1.txt"
        failed=1
        return 1
    fi
}

# Whether the mean of element $2 of case $1 is the colour "$3" (three numbers).
expect() {
    local got
    got=$(meanColour "$work/$1_$2.vxr")
    echo "$1 $2: $got, expected $3"
    if ! sameColour "$got" "$3"; then
        echo "$1 $2: wrong colour"
        failed=1
    fi
}

# Whether channel $3 (1 red, 2 green, 3 blue) of the mean of element $2 of case $1 lies in [$4, $5].
expectChannel() {
    local got
    got=$(meanColour "$work/$1_$2.vxr")
    echo "$1 $2: $got, channel $3 expected from $4 to $5"
    if ! awk -v g="$got" -v c="$3" -v l="$4" -v h="$5" 'BEGIN { n = split(g, a, " ");
            exit !(n == 3 && a[c] >= l && a[c] <= h) }'; then
        echo "$1 $2: channel $3 out of range"
        failed=1
    fi
}

# A white plane under a standard light: the direct light is in the direct element only; the scene has no emission,
# and the stand-in core computes no indirect light and no volumes.
if renders elements "$OMNI, $WHITE"; then
    expectChannel elements Direct 1 0.1 10
    for element in Indirect Emission Volumetrics; do
        expect elements "$element" "0 0 0"
    done
fi

# Every material's emission glows green in the emission element, the light's contribution stays out of it.
emitters=(
    "standard|{ \"name\": \"paint\", \"class\": \"Standard\",
      \"parameters\": { \"diffuse\": [0, 0, 0], \"useSelfIllumColor\": true, \"selfIllumColor\": $GREEN } }"
    "physical|{ \"name\": \"paint\", \"class\": \"VantorMtl\",
      \"parameters\": { \"colorDiffuse\": [0, 0, 0], \"colorSelfIllum\": $GREEN, \"levelSelfIllum\": 1.0 } }"
    "lightMaterial|{ \"name\": \"paint\", \"class\": \"VantorLightMtl\",
      \"parameters\": { \"color\": $GREEN, \"intensity\": 1.0 } }"
)
for entry in "${emitters[@]}"; do
    name=${entry%%|*}
    if renders "$name" "$OMNI, ${entry#*|}"; then
        expect "$name" Emission "0 1 0"
    fi
done
# The 3ds Max physical material's emission is its colour times its luminance and temperature: green only.
if renders maxPhysical "$OMNI, { \"name\": \"paint\", \"class\": \"Physical Material\",
        \"parameters\": { \"base_color\": [0, 0, 0, 1], \"emission\": 1.0, \"emit_color\": [0, 1, 0, 1] } }"; then
    expectChannel maxPhysical Emission 1 0 0
    expectChannel maxPhysical Emission 2 0.1 1000
    expectChannel maxPhysical Emission 3 0 0
fi

# The other renderer's material shows its diffuse colour.
if renders orvo "$OMNI, { \"name\": \"paint\", \"class\": \"OrvoMtl\", \"parameters\": { \"diffuse\": [0.2, 0.4, 0.6] } }"
then
    expect orvo Albedo "0.2 0.4 0.6"
fi

# A layered material shows its layer over its base by the layer's amount, with tables of any length up to its ten
# layers (the entries left out keep their defaults: layers on, masks off).
RED_BASE='{ "name": "red", "class": "Standard", "parameters": { "diffuse": [1, 0, 0] } },
    { "name": "gold", "class": "Standard", "parameters": { "diffuse": [1, 0.8, 0] } }'
layered=(
    "layerCovers|[1.0]|1 0.8 0"
    "layerQuarter|[0.25, 1, 1, 1, 1, 1, 1, 1, 1, 1]|1 0.2 0"
)
for entry in "${layered[@]}"; do
    IFS='|' read -r name amounts albedo <<<"$entry"
    if renders "$name" "$OMNI, $RED_BASE, { \"name\": \"paint\", \"class\": \"VantorLayeredMtl\",
            \"parameters\": { \"baseMtl\": \"red\", \"layers\": [\"gold\"], \"amounts\": $amounts } }"; then
        expect "$name" Albedo "$albedo"
    fi
done

# Each shape of the area light lights the plane below it.
for shape in 0 1 2 3; do
    if renders "areaShape$shape" "{ \"name\": \"light\", \"class\": \"VantorLight\",
            \"parameters\": { \"shape\": $shape, \"width\": 20, \"height\": 20 } }, $WHITE"; then
        expectChannel "areaShape$shape" Direct 1 0.01 1000
    fi
done

# A standard light with a projector map renders and ends cleanly.
renders projector "{ \"name\": \"light\", \"class\": \"Omni\", \"references\": { \"0\": \"checker\" } }, $WHITE"

# A fisheye camera sees the lit plane too.
if render fisheye "$OMNI, $WHITE" 5; then
    expectChannel fisheye Direct 1 0.01 1000
else
    echo "fisheye: the render failed:"
    cat "$work/fisheye.txt"
    failed=1
fi

# A camera squashed flat (a zero scale) cannot be looked through: the render fails, and so does the run.
if render flatCamera "$OMNI, $WHITE" 1 "[[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 300]]"; then
    echo "flatCamera: the host reported success for a render that failed:"
    cat "$work/flatCamera.txt"
    failed=1
fi

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
