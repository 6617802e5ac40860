#!/usr/bin/env bash
# Renders, through the headless host, a small scene for each family of materials and lights twice, with the main
# parameter at two values, and checks that one channel of one element's mean over an image region moves the way
# the parameter says: glass refracts what lies behind it, emitters glow and light, skin and hair show their colours,
# a volume absorbs, a shadow catcher darkens its shadows, portals and ray switches hide or replace what the camera
# sees, a select material shows its selected entry, a layer's mask hides it, double-sided and top/bottom materials
# pick their sides, each area-light shape lights by its size and its photometric profile, area lights by their colour,
# temperature, texture and directionality, are seen where they face and hidden where asked, and the sun and sky follow their settings.
# Usage: MaterialsLightsRender.sh <maxhost> <plug-in folder> <scene template> <work folder> <photometric file>
set -u
host=$1
plugins=$2
template=$3
work=$4
ies=$5
rm -rf "$work"
mkdir -p "$work/config"
failed=0

. "$(dirname "$0")/ColourChecks.sh"

# The camera looks straight down from 300 units at the ground; the image is 40 pixels, about 8 units each.
CENTRE=6x6+17+17
LEFT=6x6+2+17
# Where a ball 60 above the middle, lit at 45 degrees from +x, throws its shadow.
SHADOW=3x3+11+19
OMNI='{ "name": "omni", "class": "Omni" }'
OMNI_NODE=', { "name": "Light", "object": "omni", "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 250]] }'
# A white sun of irradiance 1 (the element files hold values up to 1), overhead or at 45 degrees from +x.
WHITE_SUN='{ "name": "sun", "class": "VantorSun", "parameters": { "colorMode": 0, "colorDirect": [1, 1, 1] } }'
SLANTED_SUN_NODE=', { "name": "Sun", "object": "sun",
    "transform": [[0.7071, 0, -0.7071], [0, 1, 0], [0.7071, 0, 0.7071], [1000, 0, 1000]] }'
WHITE_PAINT='{ "name": "paint", "class": "Standard", "parameters": { "diffuse": [1, 1, 1] } }'
RED_PAINT='{ "name": "paint", "class": "Standard",
    "parameters": { "diffuse": [0, 0, 0], "useSelfIllumColor": true, "selfIllumColor": [1, 0, 0] } }'
AT_60=', "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 60]]'
AT_100=', "transform": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 100]]'
LAMP_NODE=", { \"name\": \"Lamp\", \"object\": \"lamp\" $AT_100 }"
SUN_NODE=", { \"name\": \"Sun\", \"object\": \"sun\", \"transform\": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [0, 0, 1000]] }"

# One case a line: name | element | region | channel (1 red, 2 green, 3 blue) | rises or falls | value A | value B |
# objects | nodes | environment map. @V@ in the objects and nodes is the value.
cases=(
    "glassRefraction|Beauty|$CENTRE|1|rises|0|1|$RED_PAINT, { \"name\": \"glass\", \"class\": \"VantorMtl\",
        \"parameters\": { \"colorDiffuse\": [0, 0, 0], \"levelReflect\": 0, \"levelRefract\": @V@,
        \"colorRefract\": [1, 1, 1], \"ior\": 1.5 } }|, { \"name\": \"Glass\", \"object\": \"ball\",
        \"material\": \"glass\" $AT_100 }|"
    "lightMaterialGlow|Emission|$CENTRE|2|rises|0.2|0.8|{ \"name\": \"paint\", \"class\": \"VantorLightMtl\",
        \"parameters\": { \"color\": [0, 1, 0], \"intensity\": @V@ } }||"
    "lightMaterialLights|Direct|$LEFT|1|rises|1|10|$WHITE_PAINT, { \"name\": \"glowing\", \"class\": \"VantorLightMtl\",
        \"parameters\": { \"color\": [1, 1, 1], \"intensity\": @V@, \"emitLight\": true } }|, { \"name\": \"Lamp\",
        \"object\": \"ball\", \"material\": \"glowing\" $AT_60 }|"
    "skinColour|Direct|$CENTRE|1|rises|[0, 0, 1]|[1, 0, 0]|$WHITE_SUN, { \"name\": \"paint\",
        \"class\": \"VantorSkinMtl\", \"parameters\": { \"skinColor\": @V@ } }|$SUN_NODE|"
    "hairMelanin|Direct|$CENTRE|1|falls|0|1|$WHITE_SUN, { \"name\": \"paint\", \"class\": \"VantorHairMtl\",
        \"parameters\": { \"melanin\": @V@ } }|$SUN_NODE|"
    "volumeAbsorption|Beauty|$CENTRE|1|rises|10|1000|$OMNI, $WHITE_PAINT, { \"name\": \"fog\",
        \"class\": \"VantorVolumeMtl\", \"parameters\": { \"absorptionColor\": [0.2, 0.2, 0.2],
        \"absorptionDist\": @V@ } }|$OMNI_NODE, { \"name\": \"Fog\", \"object\": \"crate\", \"material\": \"fog\"
        $AT_60 }|"
    "shadowCatcherAmount|Beauty|$SHADOW|1|falls|0.1|1|$WHITE_SUN, { \"name\": \"paint\",
        \"class\": \"VantorShadowCatcherMtl\", \"parameters\": { \"backplateColor\": [0.8, 0.8, 0.8],
        \"shadowAmount\": @V@ } }|$SLANTED_SUN_NODE, { \"name\": \"Blocker\", \"object\": \"ball\",
        \"material\": \"white\" $AT_60 }|"
    "portal|Beauty|$CENTRE|1|rises|black|portal|$RED_PAINT, { \"name\": \"portal\", \"class\": \"VantorPortalMtl\" }|,
        { \"name\": \"Window\", \"object\": \"crate\", \"material\": \"@V@\" $AT_60 }|"
    "raySwitch|Beauty|$CENTRE|1|rises|blueGlow|redGlow|{ \"name\": \"paint\", \"class\": \"VantorRaySwitchMtl\",
        \"parameters\": { \"giMtl\": \"black\", \"directMtl\": \"@V@\" } }||"
    "selectMaterial|Beauty|$CENTRE|1|rises|0|1|{ \"name\": \"paint\", \"class\": \"VantorSelectMtl\",
        \"parameters\": { \"mtlCount\": 2, \"materials\": [\"blueGlow\", \"redGlow\"], \"selected\": @V@ } }||"
    "layerMask|Beauty|$CENTRE|2|falls|false|true|{ \"name\": \"goldGlow\", \"class\": \"Standard\",
        \"parameters\": { \"diffuse\": [0, 0, 0], \"useSelfIllumColor\": true, \"selfIllumColor\": [1, 0.8, 0] } },
        { \"name\": \"blackMask\", \"class\": \"Checker\", \"parameters\": { \"color1\": [0, 0, 0], \"color2\": [0, 0, 0] } },
        { \"name\": \"paint\", \"class\": \"VantorLayeredMtl\", \"parameters\": { \"baseMtl\": \"redGlow\",
        \"layers\": [\"goldGlow\"], \"amounts\": [1], \"mixmaps\": [\"blackMask\"], \"masksOn\": [@V@] } }||"
    "doubleSided|Beauty|$CENTRE|1|falls|0|100|{ \"name\": \"paint\", \"class\": \"Double Sided\",
        \"parameters\": { \"material1\": \"redGlow\", \"material2\": \"blueGlow\", \"translucency\": @V@ } }||"
    "topBottom|Beauty|$CENTRE|1|falls|0|100|{ \"name\": \"paint\", \"class\": \"Top/Bottom\",
        \"parameters\": { \"topMaterial\": \"redGlow\", \"bottomMaterial\": \"blueGlow\", \"position\": @V@ } }||"
    "areaSphereSize|Direct|$LEFT|1|rises|5|20|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 0, \"width\": @V@ } }|$LAMP_NODE|"
    "areaRectangleSize|Direct|$LEFT|1|rises|5|20|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 1, \"width\": @V@, \"height\": @V@ } }|$LAMP_NODE|"
    "areaDiscSize|Direct|$LEFT|1|rises|5|20|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 2, \"width\": @V@ } }|$LAMP_NODE|"
    "areaCylinderSize|Direct|$LEFT|1|rises|5|20|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 3, \"width\": @V@, \"height\": 20 } }|$LAMP_NODE|"
    "areaSeenDirectly|Beauty|$CENTRE|1|falls|true|false|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 0, \"width\": 25, \"intensity\": 0.5, \"visibleDirectly\": @V@ } }|$LAMP_NODE|"
    "areaTwoSided|Beauty|$CENTRE|1|rises|false|true|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 2, \"width\": 40, \"intensity\": 0.5, \"twosidedEmission\": @V@ } }|$LAMP_NODE|"
    "areaDirectionality|Direct|$LEFT|1|falls|0|0.8|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 1, \"width\": 20, \"height\": 20, \"directionality\": @V@ } }|$LAMP_NODE|"
    "areaColour|Direct|$LEFT|1|rises|[0, 0, 1]|[1, 0, 0]|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 1, \"width\": 20, \"height\": 20, \"color\": @V@ } }|$LAMP_NODE|"
    "areaTemperature|Direct|$LEFT|3|falls|9000|3000|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 2, \"width\": 20, \"colorMode\": 1, \"blackbodyTemp\": @V@ } }|$LAMP_NODE|"
    "areaSphereProfile|Direct|$LEFT|1|falls|false|true|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 0, \"width\": 20, \"iesOn\": @V@, \"iesFile\": \"$ies\" } }|$LAMP_NODE|"
    "areaRectangleProfile|Direct|$LEFT|1|falls|false|true|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 1, \"width\": 20, \"height\": 20, \"iesOn\": @V@, \"iesFile\": \"$ies\" } }|$LAMP_NODE|"
    "areaDiscProfile|Direct|$LEFT|1|falls|false|true|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 2, \"width\": 20, \"iesOn\": @V@, \"iesFile\": \"$ies\" } }|$LAMP_NODE|"
    "areaCylinderProfile|Direct|$LEFT|1|falls|false|true|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 3, \"width\": 20, \"height\": 20, \"iesOn\": @V@, \"iesFile\": \"$ies\" } }|$LAMP_NODE|"
    "areaTexture|Direct|$LEFT|1|rises|blueMap|redMap|$WHITE_PAINT, { \"name\": \"lamp\", \"class\": \"VantorLight\",
        \"parameters\": { \"shape\": 1, \"width\": 20, \"height\": 20, \"colorMode\": 2, \"texmap\": \"@V@\" } },
        { \"name\": \"redMap\", \"class\": \"Checker\", \"parameters\": { \"color1\": [1, 0, 0], \"color2\": [1, 0, 0] } },
        { \"name\": \"blueMap\", \"class\": \"Checker\", \"parameters\": { \"color1\": [0, 0, 1], \"color2\": [0, 0, 1] } }|$LAMP_NODE|"
    "sunIntensity|Beauty|$CENTRE|1|rises|1|3|$WHITE_PAINT, { \"name\": \"sun\", \"class\": \"VantorSun\",
        \"parameters\": { \"intensity\": @V@ } }|$SUN_NODE|"
    "sunColour|Beauty|$CENTRE|1|rises|[0, 0, 1]|[1, 0, 0]|$WHITE_PAINT, { \"name\": \"sun\", \"class\": \"VantorSun\",
        \"parameters\": { \"colorMode\": 0, \"colorDirect\": @V@ } }|$SUN_NODE|"
    "skyIntensity|Beauty|$CENTRE|1|rises|1|3|{ \"name\": \"paint\", \"class\": \"VantorPortalMtl\" },
        { \"name\": \"sky\", \"class\": \"VantorSky\", \"parameters\": { \"intensityMultiplier\": @V@ } }||sky"
)

# Renders case $1 with value $2 of its parameter into $work/$1_$3 and echoes the mean of the case's element over its
# region; answers whether the host succeeded.
render() {
    local name=$1 value=$2 run=$1_$3 objects nodes environment=
    objects=${4//@V@/$value}
    nodes=${5//@V@/$value}
    [ -n "$6" ] && environment="\"environment\": \"$6\","
    objects=$(printf '%s' "$objects" | tr '\n' ' ')
    nodes=$(printf '%s' "$nodes" | tr '\n' ' ')
    objects=${objects//&/\\&}
    nodes=${nodes//&/\\&}
    sed -e "s|@OBJECTS@|$objects|" -e "s|@NODES@|$nodes|" -e "s|@ENVIRONMENT@|$environment|" "$template" \
        >"$work/$run.json"
    if ! "$host" --plugins "$plugins" --plugcfg-dir "$work/config" --scene "$work/$run.json" --quiet \
        --render "$work/$run.vxr" >"$work/$run.txt" 2>&1; then
        echo "$name: the render with $value failed:" >&2
        cat "$work/$run.txt" >&2
        return 1
    fi
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name element region channel direction a b objects nodes environment <<<"$(printf '%s' "$entry" |
        tr '\n' ' ')"
    if ! render "$name" "$a" A "$objects" "$nodes" "$environment" || ! render "$name" "$b" B "$objects" "$nodes" "$environment"
    then
        failed=1
        continue
    fi
    first=$(meanColour "$work/${name}_A_$element.vxr" "$region")
    second=$(meanColour "$work/${name}_B_$element.vxr" "$region")
    echo "$name: $element over $region, channel $channel: $first with $a, $second with $b ($direction expected)"
    # A change counts when it is more than 2 % of the larger value and more than 0.001.
    if ! awk -v f="$first" -v s="$second" -v c="$channel" -v d="$direction" 'BEGIN {
            if (split(f, x, " ") != 3 || split(s, y, " ") != 3) exit 1;
            big = x[c] > y[c] ? x[c] : y[c]; step = y[c] - x[c]; if (d == "falls") step = -step;
            exit !(step > 0.02 * big && step > 0.001) }'; then
        echo "$name: the parameter did not move channel $channel of $element as expected"
        failed=1
    fi
done

if [ $failed -eq 0 ]; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
fi
exit $failed
