#!/usr/bin/env bash
# The stand-in-only name check over small trees made here: what it must report, what it must leave alone.
#
#   checkStandInNamesTest.sh CHECK README
set -uo pipefail

check=$1
readme=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <case> <exit code> <pattern the output must match, or "" for no output>
expect() {
    local name=$1 code=$2 pattern=$3 output status
    output=$("$check" "$work/$name" "$readme" 2>&1)
    status=$?
    if ((status != code)); then
        echo "$name: exit $status, expected $code; output: $output"
        failures=$((failures + 1))
    elif [[ -z $pattern && -n $output ]] || [[ -n $pattern && ! $output =~ $pattern ]]; then
        echo "$name: unexpected output: $output"
        failures=$((failures + 1))
    fi
}

# put <case> <path in the tree> <content>
put() {
    mkdir -p "$(dirname "$work/$1/$2")"
    printf '%s\n' "$3" >"$work/$1/$2"
}

put namespace VantorMax/maxApi/Render.cpp $'#include "max.h"\n\nvoid render() {\n    MaxStandIn::quickRender(0);\n}'
expect namespace 1 '^VantorMax/maxApi/Render\.cpp:4: names the stand-in-only `MaxStandIn`$'

put header VantorImageEditor/gui/Panel.h '#include "tulmarwx/DialogScript.h"'
expect header 1 'VantorImageEditor/gui/Panel\.h:1: names the stand-in-only `tulmarwx/DialogScript\.h`'

put prefix imageIoStreams/src/Input.cpp 'int touched = WinApiStandIn_touchCount(nullptr, 0);'
expect prefix 1 'imageIoStreams/src/Input\.cpp:1: names the stand-in-only `WinApiStandIn`'

# Tests drive the stand-ins; other folders are not the product's; a name inside a longer one and another area's
# header of the same file name are other names.
put clean VantorMax/tests/render/RenderTest.cpp 'MaxStandIn::quickRender(0);'
put clean VantorImageEditor/base/tests/Fixture.h '#include "winapi/UiStandIn.h"'
put clean platform/maxsdk/src/Host.cpp 'MaxStandIn::resetScene();'
put clean loaderStub/Stub.cpp $'#include "tulmar/thread/MainThread.h"\nint NotMaxStandIn = 0;'
put clean VantorMaxShared/Notes.txt 'MaxStandIn::quickRender'
expect clean 0 ''

mkdir -p "$work/empty"
expect empty 0 ''

# Without the list there is nothing to check against: that is an error, never a pass.
printf '# Stand-ins\n' >"$work/readme-without-list.md"
readme=$work/readme-without-list.md expect namespace 2 'no "## Stand-in-only names" list'

exit $((failures > 0))
