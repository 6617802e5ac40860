#!/usr/bin/env bash
# Runs the loader stubs' case table against their Windows build under Wine, in one fresh 64-bit prefix: each case
# sets the load-path variable in the environment, the registry value with Wine's own "reg add" and the library in
# the prefix's "Program Files" folder, then lets the test host load the stub and compares its answers.
#   run-stub-cases.sh <build-win64 folder> <StubCases.tsv>
# Exits 77 (skipped) without Wine or the Windows build.
set -uo pipefail
build=$1
table=$2

host=$build/loaderStub/tests/StubHost.exe
source "$(dirname "$0")/../../../tools/wine-test.sh"
wine_test_requires "$host"
wine_test_prefix win64
programFiles="$WINEPREFIX/drive_c/Program Files"
[[ -d $programFiles ]] || { echo "FAILED: the prefix has no Program Files folder"; exit 1; }

# Windows paths compare without regard to case or the kind of separator.
normal() {
    tr '/' '\\' <<<"$1" | tr '[:upper:]' '[:lower:]'
}

failures=0
cases=0
while IFS=$'\t' read -r name stub variable registry programFilesMode library loadsFrom description classes descriptor \
    version initialize shutdown autodefer; do
    [[ -z $name || $name == \#* ]] && continue
    cases=$((cases + 1))
    year=$(grep -o '[0-9]\{4\}' <<<"$stub")
    base=${stub%%[0-9]*}
    from=$build/loaderStub/tests/fakeInstall
    [[ $library == dependent ]] && from=$build/loaderStub/tests/fakeDependentInstall
    root=$work/cases/$name

    # A folder of the case; with "library", the fake library (named for this stub) and what it needs inside.
    install() {
        mkdir -p "$1"
        if [[ $2 == library ]]; then
            for file in "$from"/*.dll; do
                target=$(basename "$file")
                [[ $target == VantorMax_Release-2015.dll ]] && target=${base}_Release-$year.dll
                cp "$file" "$1/$target"
            done
        fi
    }
    declare -A folders=()
    environment=()
    if [[ $variable != none ]]; then
        install "$root/load path/with blanks" "$variable"
        folders[variable]=$(winepath -w "$root/load path/with blanks" 2>/dev/null)
        environment=("VANTOR_3DSMAX_${year}_LOAD_PATH=\"${folders[variable]}\" ")
    fi
    wine reg delete 'HKLM\Software\VantorRenderer' /f /reg:64 >/dev/null 2>&1
    if [[ $registry != none ]]; then
        install "$root/registry folder" "$registry"
        folders[registry]=$(winepath -w "$root/registry folder" 2>/dev/null)
        wine reg add 'HKLM\Software\VantorRenderer' /v "Vantor3dsMax${year}LoadPath" /t REG_SZ \
            /d "${folders[registry]}" /f /reg:64 >/dev/null 2>&1
    fi
    rm -rf "$programFiles/Vantor"
    if [[ $programFilesMode != none ]]; then
        install "$programFiles/Vantor/Vantor Renderer for 3ds Max/$year" "$programFilesMode"
        folders[programFiles]="C:\\Program Files\\Vantor\\Vantor Renderer for 3ds Max\\$year"
    fi

    output=$(env "${environment[@]}" wine "$host" "$(winepath -w "$build/plugins/$stub" 2>/dev/null)" 2>&1 | tr -d '\r')
    expected="description: $description
classes: $classes
descriptor: $descriptor
version: $version
initialize: $initialize
shutdown: $shutdown
autodefer: $autodefer"
    answers=$(grep -v '^library: ' <<<"$output")
    loaded=$(sed -n 's/^library: //p' <<<"$output")
    want=none
    [[ $loadsFrom != none ]] && want=${folders[$loadsFrom]}
    if [[ $answers != "$expected" || "$(normal "$loaded")" != "$(normal "$want")" ]]; then
        echo "FAILED: $name"
        echo "  expected:"; sed 's/^/    /' <<<"$expected"; echo "    library: $want"
        echo "  answered:"; sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    else
        echo "passed: $name"
    fi
    unset folders
done <"$table"

((cases > 0)) || { echo "FAILED: no cases in $table"; exit 1; }
if ((failures)); then
    exit 1
fi
echo "all $cases cases passed"
