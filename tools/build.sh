#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh FOLDER [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$folder" "${launcher[@]}" "$@" >/dev/null
cmake --build "$folder" -j "$(nproc)"
