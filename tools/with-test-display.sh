#!/usr/bin/env bash
# Runs a test program that opens windows. tools/test.sh starts one virtual X server for the whole suite and
# names it in TARNAVEL_TEST_DISPLAY; without that (ctest run by hand), the program gets a virtual X server
# of its own for as long as it runs. Either way the program finds its server in DISPLAY, and a desktop's own
# display is never used: the tests move the pointer and read back pixels.
set -euo pipefail

if [ -n "${TARNAVEL_TEST_DISPLAY:-}" ]; then
    export DISPLAY=$TARNAVEL_TEST_DISPLAY
    exec "$@"
fi

source "$(dirname "$0")/x-server.sh"
trap stop_x_server EXIT
start_x_server
DISPLAY=$x_display "$@"
