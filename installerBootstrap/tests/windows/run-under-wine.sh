#!/usr/bin/env bash
# Runs the Windows build of the bootstrap under Wine, in a fresh prefix, with the placeholder payload.
#   run-under-wine.sh <SetupBootstrap.exe> <case>
# Cases: silent-run, failing-installer, unwritable-temp, 32-bit. Exits 77 (skipped) without Wine or the program.
set -uo pipefail
exe=$1
case=$2

source "$(dirname "$0")/../../../tools/wine-test.sh"
wine_test_requires "$exe"
arch=win64
if [[ $case == 32-bit ]]; then
    arch=win32
fi
wine_test_prefix "$arch"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

temp=$WINEPREFIX/drive_c/users/$(id -un)/Temp
mkdir -p "$work/run" "$temp"
cp "$exe" "$work/run/SetupBootstrap.exe"
export VANTOR_PLACEHOLDER_LOG
VANTOR_PLACEHOLDER_LOG=$(winepath -w "$work/log.txt" 2>/dev/null)

if [[ $case == unwritable-temp ]]; then
    # Below a plain file no folder can be made, also for root. Wine takes the variables from the prefix's user
    # environment as well, so they are set there too.
    touch "$work/plain"
    blocked=$(winepath -w "$work/plain/temp" 2>/dev/null)
    export TEMP=$blocked TMP=$blocked
    for name in TEMP TMP; do
        wine reg add 'HKCU\Environment' /v "$name" /t REG_SZ /d "$blocked" /f >/dev/null 2>&1
    done
fi
if [[ $case == failing-installer ]]; then
    export VANTOR_PLACEHOLDER_INSTALLER_EXIT_CODE=7
fi

# Started from a console program, as a deployment script would, so that its lines reach this script's streams.
(cd "$work/run" && wine cmd /c SetupBootstrap.exe --acceptEulaAndAutoInstall >"$work/out" 2>"$work/err")
result=$?
wineserver -w
out=$(tr -d '\r' <"$work/out")
err=$(tr -d '\r' <"$work/err")
log=
if [[ -f $work/log.txt ]]; then
    log=$(tr -d '\r' <"$work/log.txt")
fi
echo "result: $result"
echo "standard output:"; echo "$out"
echo "standard error:"; echo "$err"
echo "log:"; echo "$log"

[[ $out == "Installing Vantor Renderer in silent mode..."* ]] || fail "the starting line is missing"
leftovers=$(find "$temp" -mindepth 1 -maxdepth 1 -name 'VantorSetup-*')
[[ -z $leftovers ]] || fail "left in the temporary folder: $leftovers"

carried="MetricsLib_Release.dll,OpenImageIO.dll,SetupWizard_Release.exe,TulmarLibWx_Release.dll,TulmarLib_Release.dll"
carried+=",TulmarWxWidgets-3.1.3-v142-Release.dll,VC_redist.x64.exe,VantorMaxInstallerResource.zip"
folder='[A-Z]:\\users\\[^|]*\\Temp\\VantorSetup-[0-9a-f]{32}'
case $case in
silent-run | failing-installer)
    expected=0
    [[ $case == failing-installer ]] && expected=7
    [[ $result == "$expected" ]] || fail "result $result, not the installer's $expected"
    mapfile -t lines <<<"$log"
    [[ ${#lines[@]} == 2 ]] || fail "not two programs started"
    [[ ${lines[0]} =~ ^REDISTRIBUTABLE\|$folder\\VC_redist\.x64\.exe\|\"$folder/VC_redist\.x64\.exe\"\ /install\ /quiet\ /norestart\|[^|]*run\|$carried$ ]] ||
        fail "the redistributable was not started first from the fresh folder with every file beside it"
    [[ ${lines[1]} =~ ^INSTALLER\|$folder\\SetupWizard_Release\.exe\|\"$folder/SetupWizard_Release\.exe\"\ --acceptEulaAndAutoInstall\|[^|]*run\|$carried$ ]] ||
        fail "the installer program was not started next, silently, from the fresh folder"
    [[ -z $err ]] || fail "a report on standard error"
    ;;
unwritable-temp)
    [[ $result == 1 ]] || fail "result $result, not 1"
    message="Cannot unpack installer files into the temporary directory '${blocked}\\VantorSetup-"
    [[ $err == *"$message"* ]] || fail "the unpack message does not name the folder below $blocked"
    [[ -z $log ]] || fail "a program was started"
    ;;
32-bit)
    [[ $result == 1 ]] || fail "result $result, not 1"
    [[ $err == *"Attempting to install Vantor Renderer on 32-bit operating system. Only 64-bit systems are supported."* ]] ||
        fail "the 32-bit message is missing"
    [[ -z $log ]] || fail "a program was started"
    [[ -z $(find "$temp" -mindepth 1 -maxdepth 1) ]] || fail "something was written into the temporary folder"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac

if ((failures)); then
    exit 1
fi
echo "passed: $case"
