# Sourced by tools/test.sh and tools/test-windows.sh: the VST3 SDK's own validator, from ../shared/tools/vst3-validator
# beside the repository (where CI places it; TARNAVEL_VST3_VALIDATOR names another folder).
vst3_validator_folder=${TARNAVEL_VST3_VALIDATOR:-$root/../shared/tools/vst3-validator}

# The validator program of that name (validator, or validator.exe for Wine); fails with a message when it is missing.
vst3_validator() {
    local program="$vst3_validator_folder/$1"
    if [ ! -x "$program" ] && [ ! -f "$program" ]; then
        echo "The VST3 validator is missing: $program (expected in ../shared/tools/vst3-validator beside the repository)" >&2
        return 1
    fi
    echo "$program"
}

# Runs a validator command line; passes only when it exits 0 and its result line counts no failed test.
vst3_validator_passes() {
    local log
    log=$(mktemp)
    local code=0
    "$@" >"$log" 2>&1 || code=$?
    local result
    result=$(grep -E 'Result: [0-9]+ tests passed, [0-9]+ tests failed' "$log" | tail -n 1 || true)
    if [ "$code" -ne 0 ] || [ -z "$result" ] || ! echo "$result" | grep -q ', 0 tests failed'; then
        grep -E '\[(Failed|Error)\]|Result:' "$log" || tail -n 40 "$log"
        rm -f "$log"
        return 1
    fi
    echo "$result"
    rm -f "$log"
}
