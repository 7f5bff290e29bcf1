#!/usr/bin/env bash
# Builds the fuzz targets in the clang sanitizer build (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer;
# build-sanitizers, tools/sanitizer-build.sh), writes the seed corpus, and runs every target for SECONDS each
# (default 30):
#   tools/fuzz.sh [SECONDS] [TARGET...]     targets: state wave picture
# Crashes land in build-sanitizers/crashes; the exit status is non-zero when any target found one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state wave picture)
source "$root/tools/sanitizer-build.sh"
folder=$sanitizer_build

launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$folder" "${launcher[@]}" "${sanitizer_build_options[@]}" >/dev/null
cmake --build "$folder" -j "$(nproc)" --target tarnavel_fuzz_seeds "${targets[@]/#/tarnavel_fuzz_}"

"$folder/fuzz/tarnavel_fuzz_seeds" "$folder/seeds"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
mkdir -p "$folder/crashes"
for target in "${targets[@]}"; do
    corpus="$folder/corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzzing $target for ${seconds} s"
    "$folder/fuzz/tarnavel_fuzz_$target" "$corpus" "$folder/seeds/$target" \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=1048576 -print_final_stats=1 \
        -artifact_prefix="$folder/crashes/$target-" 2>"$folder/fuzz-$target.log" || { status=1; tail -n 40 "$folder/fuzz-$target.log"; }
    grep -E "stat::number_of_executed_units|Done" "$folder/fuzz-$target.log" | tail -n 2 || true
done
exit $status
