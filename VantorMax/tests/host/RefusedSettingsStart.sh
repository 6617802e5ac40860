#!/usr/bin/env bash
# The headless host loads the renderer with a system settings file whose every line is refused: the renderer
# starts with its defaults and its log says which lines were refused and why.
# Usage: RefusedSettingsStart.sh <maxhost> <plug-in folder> <configuration folder>
set -u
host=$1
plugins=$2
config=$3
rm -rf "$config"
# The first run writes the settings file under the name the running catalogue gives it.
"$host" --plugins "$plugins" --plugcfg-dir "$config" --list >/dev/null || exit 1
shopt -s nullglob
files=("$config"/vantor/SystemSettings-*.conf)
if [ ${#files[@]} -ne 1 ]; then
    echo "the first run wrote no settings file"
    exit 1
fi
printf 'num_threads = 99999\nnum_threads = nan\nno separator\nsystem.language = "\xff\xfe"\n' >"${files[0]}"
if ! "$host" --plugins "$plugins" --plugcfg-dir "$config" --list >"$config/out.txt" 2>&1; then
    cat "$config/out.txt"
    exit 1
fi
if ! grep -q "VantorRenderer" "$config/out.txt"; then
    echo "the renderer was not loaded:"
    cat "$config/out.txt"
    exit 1
fi
log="$config/vantor/VantorMax2015_log.txt"
for expected in "Error in configuration file" ", line 1: " ", line 2: " ", line 3: " ", line 4: "; do
    if ! grep -qF "$expected" "$log"; then
        echo "the log does not say \"$expected\":"
        cat "$log"
        exit 1
    fi
done
echo "1 passed, 0 failed"
