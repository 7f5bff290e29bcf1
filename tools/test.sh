#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: once in the release build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer (the framework's leak detector on).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-dependencies.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
run_suite() {
    local name=$1 folder=$2
    shift 2
    echo "== $name: building"
    "$root/tools/build.sh" "$folder" "$@"
    echo "== $name: testing"
    (cd "$folder" && ctest --output-on-failure -j "$(nproc)") || status=1
}

run_suite "release" "$root/build" -DCMAKE_BUILD_TYPE=Release
run_suite "address and undefined-behaviour sanitizers" "$root/build-asan" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
    -DTARNAVEL_SANITIZERS=address,undefined -DTARNAVEL_BUILD_BENCHMARKS=OFF

echo "== fuzzing: every reader of untrusted bytes for 30 s"
"$root/tools/fuzz.sh" 30 || status=1

exit $status
