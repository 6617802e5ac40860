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

# The Windows builds, cross-compiled (their checks are tests of build/): the 32-bit installer bootstrap in
# build-win32/, the 64-bit loader stubs in build-win64/.
for arch in i686:win32 x86_64:win64; do
    folder=build-${arch#*:}
    if [[ ! -f $folder/CMakeCache.txt ]]; then
        cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/WindowsCrossToolchain.cmake" -DVANTOR_WINDOWS_ARCH="${arch%%:*}"
    fi
    cmake --build "$folder" --parallel "$(nproc)"
done
