#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: once in the release build (gcc),
# with the VST3 SDK's validator on its VST3 bundle; once in the clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (the framework's leak detector on) that also holds the fuzz targets; the suites where
# threads meet in a clang build with ThreadSanitizer; then the fuzzing and the Windows stage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-dependencies.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One virtual X server for every test that opens windows, in both builds (tools/with-test-display.sh).
source "$root/tools/x-server.sh"
trap stop_x_server EXIT
start_x_server
export TARNAVEL_TEST_DISPLAY=$x_display

# The editor reads the user's saved zoom, and waves' PNG copies may go to the user's pictures folder: the tests
# see a settings folder and a data folder of their own, never the user's.
XDG_CONFIG_HOME=$(mktemp -d)
XDG_DATA_HOME=$(mktemp -d)
export XDG_CONFIG_HOME XDG_DATA_HOME
trap 'stop_x_server; rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"' EXIT

status=0
passed=0
failed=0
run_suite() {
    local name=$1 folder=$2
    shift 2
    echo "== $name: building"
    "$root/tools/build.sh" "$folder" "$@"
    echo "== $name: testing"
    local log="$folder/ctest-summary.log"
    # suite_label, when set, runs only the tests with that label.
    (cd "$folder" && ctest --output-on-failure -j "$(nproc)" ${suite_label:+-L "$suite_label"}) | tee "$log" || status=1
    # CTest closes with "N% tests passed, F tests failed out of T".
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
    if [ -z "$summary" ]; then
        status=1
        return
    fi
    local suite_failed suite_total
    suite_failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    suite_total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    passed=$((passed + suite_total - suite_failed))
    failed=$((failed + suite_failed))
}

echo "== format: every source as .clang-format says"
"$root/tools/check-format.sh" || { status=1; failed=$((failed + 1)); }

run_suite "release" "$root/build" -DCMAKE_BUILD_TYPE=Release

echo "== VST3 validator: the Linux bundle"
source "$root/tools/vst3-validator.sh"
if validator=$(vst3_validator validator) &&
    vst3_validator_passes "$validator" "$root/build/plugin/tarnavel_core_artefacts/Release/VST3/Tarnavel.vst3"; then
    passed=$((passed + 1))
else
    echo "  FAILED: the VST3 validator on the Linux bundle"
    status=1
    failed=$((failed + 1))
fi

source "$root/tools/sanitizer-build.sh"
run_suite "address and undefined-behaviour sanitizers" "$sanitizer_build" "${sanitizer_build_options[@]}"
export TSAN_OPTIONS=$thread_sanitizer_options
suite_label=$thread_sanitizer_label run_suite "thread sanitizer" "$thread_sanitizer_build" \
    "${thread_sanitizer_build_options[@]}" --targets "${thread_sanitizer_targets[@]}"

echo "== fuzzing: every reader of untrusted bytes for 30 s (the sanitizer build's fuzz targets)"
"$root/tools/fuzz.sh" 30 || { status=1; failed=$((failed + 1)); }

echo "== Windows: the DLL under Wine, compared with the release build bit for bit"
windows_log=$(mktemp)
"$root/tools/test-windows.sh" "$root/build" | tee "$windows_log" || status=1
windows_counts=$(sed -nE 's/^Windows: ([0-9]+) passed, ([0-9]+) failed$/\1 \2/p' "$windows_log" | tail -n 1)
rm -f "$windows_log"
if [ -n "$windows_counts" ]; then
    passed=$((passed + ${windows_counts% *}))
    failed=$((failed + ${windows_counts#* }))
else
    status=1
    failed=$((failed + 1))
fi

echo
echo "Total: $passed passed, $failed failed"
exit $status
