#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh FOLDER [cmake options...] [--targets TARGET...]
# (every target unless some are named).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift

options=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = --targets ]; then
        shift
        targets=("$@")
        break
    fi
    options+=("$1")
    shift
done

launcher=()
if command -v ccache >/dev/null; then
    # Paths below the source folder hash relative to it, so every build folder shares the framework's objects.
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$folder" "${launcher[@]}" "${options[@]}" >/dev/null
cmake --build "$folder" -j "$(nproc)" ${targets[@]:+--target "${targets[@]}"}
