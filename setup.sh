#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds build/. Safe to run again; fast when nothing changed.
set -euo pipefail
cd "$(dirname "$0")"

mapfile -t wanted < <(grep -v '^\s*#' tools/debian-packages.txt | sed '/^\s*$/d')
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    SUDO=()
    if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    # Packages of another architecture (wine32:i386) need it known to dpkg before the package lists are read.
    for pkg in "${missing[@]}"; do
        if [[ $pkg == *:* ]] && ! dpkg --print-foreign-architectures | grep -qx "${pkg##*:}"; then
            "${SUDO[@]}" dpkg --add-architecture "${pkg##*:}"
        fi
    done
    "${SUDO[@]}" apt-get update -q
    "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${VANTOR_CMAKE_ARGS:-}
fi
cmake --build build --parallel "$(nproc)"

# The Windows programs, cross-compiled (their checks are tests of build/).
if [[ ! -f build-win32/CMakeCache.txt ]]; then
    cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/WindowsCrossToolchain.cmake" -DVANTOR_WINDOWS_ARCH=i686
fi
cmake --build build-win32 --parallel "$(nproc)"
