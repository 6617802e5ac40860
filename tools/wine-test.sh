# Sourced by the tests that run Windows builds under Wine: skipping with a reason, and a fresh prefix.
#   source tools/wine-test.sh
#   wine_test_requires <file>...     skips (exit 77, never a pass) when Wine or one of the files is missing
#   wine_test_prefix win64|win32     makes a fresh prefix in a temporary folder ($work), removed on exit

wine_test_skip() {
    echo "SKIPPED: $*"
    exit 77
}

wine_test_requires() {
    local file
    for file in "$@"; do
        [[ -f $file ]] || wine_test_skip "$file is not built (setup.sh makes the Windows builds)"
    done
    command -v wine >/dev/null || wine_test_skip "Wine is not installed (tools/debian-packages.txt)"
}

wine_test_cleanup() {
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    rm -rf "$work"
}

wine_test_prefix() {
    work=$(mktemp -d)
    export WINEPREFIX=$work/prefix WINEARCH=$1 WINEDEBUG=-all
    trap wine_test_cleanup EXIT
    if ! wineboot -i >/dev/null 2>&1; then
        echo "FAILED: the Wine prefix could not be made"
        exit 1
    fi
}
