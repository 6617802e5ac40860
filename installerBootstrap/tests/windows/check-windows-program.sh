#!/usr/bin/env bash
# Checks the Windows build of the bootstrap with the tools of the Debian packages "file", "icoutils" and
# "binutils-mingw-w64-i686": a 32-bit GUI program, its resources and its imports.
#   check-windows-program.sh <SetupBootstrap.exe> <payload folder> <base>=<file name>...
# Exits 77 (skipped) when the program or a tool is missing.
set -uo pipefail
exe=$1
payload=$2
shift 2

skip() {
    echo "SKIPPED: $*"
    exit 77
}
[[ -f $exe ]] || skip "$exe is not built (setup.sh builds build-win32/)"
for tool in file wrestool iconv i686-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/debian-packages.txt)"
done

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

description=$(file -b "$exe")
[[ $description == "PE32 executable (GUI) Intel 80386"* ]] || fail "file says: $description"

listing=$(wrestool -l "$exe")
count() { grep -c -- "$1" <<<"$listing"; }
# The listing of icoutils shows string names wrongly (the type's in place of the name): names are checked by
# extracting each resource under its own name below.
[[ $(count "^--type='FILE' .*--language=1033 ") == 8 ]] || fail "not eight FILE resources in language 1033"
[[ $(count "^--type='FILENAME' .*--language=1033 ") == 8 ]] || fail "not eight FILENAME resources in language 1033"
[[ $(count "^--type=14 ") == 1 ]] || fail "not one icon group"
[[ $(count "^--type=3 ") == 8 ]] || fail "the icon group does not hold eight images"
[[ $(count "^--type=16 ") == 1 ]] || fail "not one version block"
[[ $(count "^--type=24 ") == 1 ]] || fail "not one manifest"

for pair in "$@"; do
    base=${pair%%=*}
    name=${pair#*=}
    wrestool -x --raw --type=FILE --name="IDR_$base" --language=1033 "$exe" >"$work/data"
    cmp -s "$work/data" "$payload/$name" || fail "IDR_$base does not hold the bytes of $name"
    printf %s "$name" | iconv -f UTF-8 -t UTF-16LE >"$work/expected-name"
    wrestool -x --raw --type=FILENAME --name="IDR_${base}_NAME" --language=1033 "$exe" >"$work/name"
    cmp -s "$work/name" "$work/expected-name" || fail "IDR_${base}_NAME is not \"$name\" as UTF-16LE without a terminator"
done

wrestool -x --raw --type=24 "$exe" >"$work/manifest"
grep -q '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' "$work/manifest" ||
    fail "the manifest does not ask for asInvoker without uiAccess"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$work/manifest" ||
    fail "the manifest does not depend on common controls 6.0.0.0"
wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0' | grep -q 'FileVersion.*0\.0\.0\.0' ||
    fail "the version block does not give the file version 0.0.0.0"

imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $imports; do
    case ${dll,,} in
    kernel32.dll | user32.dll | advapi32.dll | shell32.dll | msvcrt.dll | bcrypt.dll) ;;
    *) fail "imports from $dll, which is not a system library" ;;
    esac
done
[[ -n $imports ]] || fail "no imports listed"

if ((failures)); then
    exit 1
fi
echo "passed: $exe"
