#!/usr/bin/env bash
# Fails when the system's own code names what only the stand-ins offer: such code would not build against the real
# SDK, Windows API or libraries. The names are the ones platform/README.md lists under "Stand-in-only names";
# tests, which may drive the stand-ins, are not checked.
#
#   checkStandInNames.sh ROOT README
#
# ROOT is a source tree with the product folders; README lists the names. Prints one line per use found,
# "<file>:<line>: names the stand-in-only `<name>`", and exits 1 when there is any; 2 when the list cannot be read.
set -euo pipefail

root=$1
readme=$2
folders=(VantorMax VantorMaxShared VantorMaxUtils loaderStub installerBootstrap VantorImageEditor imageIoStreams)

# The backticked names of the README's section, up to the next heading.
mapfile -t names < <(awk '/^## /{inside = ($0 == "## Stand-in-only names")} inside' "$readme" |
    grep -o '`[^`]*`' | tr -d '`' | sort -u)
if ((${#names[@]} == 0)); then
    echo "checkStandInNames: no \"## Stand-in-only names\" list in $readme" >&2
    exit 2
fi

# A name counts where it starts a word (WinApiStandIn_click) or a header path (not "other/maxsdk/...").
patterns=()
for name in "${names[@]}"; do
    escaped=$(printf '%s' "$name" | sed 's/[.[\*^$]/\\&/g')
    patterns+=("(^|[^A-Za-z0-9_/])$escaped")
done

files=()
for folder in "${folders[@]}"; do
    [[ -d $root/$folder ]] || continue
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find "$root/$folder" -type d -name tests -prune -o -type f \
        \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) -print0)
done

found=0
for i in "${!names[@]}"; do
    ((${#files[@]})) || break
    status=0
    uses=$(grep -nHE -- "${patterns[$i]}" "${files[@]}") || status=$?
    if ((status > 1)); then
        exit 2 # a file that cannot be read is not a clean file
    fi
    while IFS=: read -r file line _; do
        echo "${file#"$root"/}:$line: names the stand-in-only \`${names[$i]}\`"
        found=1
    done < <(if ((status == 0)); then printf '%s\n' "$uses"; fi)
done
exit $found
