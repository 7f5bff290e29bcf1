#!/usr/bin/env bash
# The Windows stage: cross-builds what the Windows tests need (tools/build-windows.sh --only), runs our own
# check host on Tarnavel.dll under Wine and the same host's Linux build on Tarnavel.so, and compares the two
# bit for bit. tools/test-windows.sh [LINUX-BUILD-FOLDER]   (default: build, configured as Release if new)
# Prints "Windows: N passed, F failed" and exits non-zero when a test failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")
windows=${TARNAVEL_WINDOWS_BUILD:-$root/build-windows}
export TARNAVEL_WINDOWS_BUILD=$windows

targets=(tarnavel_core_VST tarnavel-check-host tarnavel-engine-tables tarnavel-render tarnavel_render_pictures
    tarnavel-file-names)
"$root/tools/build-windows.sh" --only "${targets[@]}" tarnavel_core_Standalone tarnavel_core_VST3 tarnavel-editor-offer

echo "== Windows: the Linux side (Tarnavel.so and the same host)"
if [ ! -f "$linux/CMakeCache.txt" ]; then
    "$root/tools/build.sh" "$linux" -DCMAKE_BUILD_TYPE=Release
else
    cmake --build "$linux" -j "$(nproc)" --target "${targets[@]}" >/dev/null
fi

export WINEPREFIX=$windows/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# Debian 12 installs the 64-bit loader outside PATH.
first_program() { for program in "$@"; do command -v "$program" && return; done; return 1; }
wine=$(first_program /usr/lib/wine/wine64 wine64 wine)
wineserver=$(first_program /usr/lib/wine/wineserver wineserver)

dll=$windows/plugin/tarnavel_core_artefacts/Release/VST/Tarnavel.dll
so=$linux/plugin/tarnavel_core_artefacts/Release/VST/Tarnavel.so
host_exe=$windows/tests/windows/tarnavel-check-host.exe
host_linux=$linux/tests/windows/tarnavel-check-host
tables_exe=$windows/tests/windows/tarnavel-engine-tables.exe
tables_linux=$linux/tests/windows/tarnavel-engine-tables
render_exe=$windows/tools/tarnavel-render/tarnavel-render.exe
render_linux=$linux/tools/tarnavel-render/tarnavel-render
file_names_exe=$windows/tests/windows/tarnavel-file-names.exe
app_exe=$windows/plugin/tarnavel_core_artefacts/Release/Standalone/Tarnavel.exe
vst3_bundle=$windows/plugin/tarnavel_core_artefacts/Release/VST3/Tarnavel.vst3
offer_exe=$windows/tests/windows/tarnavel-editor-offer.exe

work=$windows/test-windows
rm -rf "$work"
mkdir -p "$work/windows" "$work/linux" "$work/elsewhere"

passed=0
failed=0
run_test() {
    local name=$1
    shift
    local log="$work/$name.log"
    if "$@" >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "  passed: $name"
    else
        failed=$((failed + 1))
        echo "  FAILED: $name"
        sed 's/^/    /' "$log"
    fi
}

# Every Windows program of the stage runs in the same prefix, one Wine session at a time: first the
# display-less one, then the editor's under Xvfb.
in_wine() { env -u DISPLAY -u WAYLAND_DISPLAY "$wine" "$@" </dev/null; }
same_bytes() { cmp "$1" "$2"; }

# A copy of the DLL under a name with "noGUI" in it, in a folder without TVLImages.
cp "$dll" "$work/elsewhere/Tarnavel-noGUI.dll"

echo "== Windows: Tarnavel.dll under Wine, a session without a display"
run_test "identity" in_wine "$host_exe" "$dll" identity
run_test "exports and version resource" in_wine "$host_exe" "$dll" module
run_test "canDo answers" in_wine "$host_exe" "$dll" can-do
run_test "pictures from TVLImages beside the DLL" in_wine "$host_exe" "$dll" pictures-folder ramp
run_test "grey pictures without TVLImages" in_wine "$host_exe" "$work/elsewhere/Tarnavel-noGUI.dll" pictures-folder grey
run_test "no editor flag for a DLL named noGUI" in_wine "$host_exe" "$work/elsewhere/Tarnavel-noGUI.dll" no-editor-name
run_test "shipped pictures alike on Linux and Windows" \
    diff -r "$(dirname "$so")/TVLImages" "$(dirname "$dll")/TVLImages"
run_test "engine tables (Windows)" in_wine "$tables_exe" "$work/windows/tables.bin"
run_test "engine tables (Linux)" "$tables_linux" "$work/linux/tables.bin"
run_test "engine tables bit-identical on Linux and Windows" same_bytes "$work/linux/tables.bin" "$work/windows/tables.bin"
for check in parameters chunk render; do
    run_test "$check (Windows)" in_wine "$host_exe" "$dll" "$check" "$work/windows"
    run_test "$check (Linux)" "$host_linux" "$so" "$check" "$work/linux"
done
run_test "parameter names and texts alike on Linux and Windows" same_bytes "$work/linux/parameters.txt" "$work/windows/parameters.txt"
run_test "chunks bit-identical on Linux and Windows" same_bytes "$work/linux/chunk.bin" "$work/windows/chunk.bin"
run_test "renders bit-identical on Linux and Windows" same_bytes "$work/linux/render.f32" "$work/windows/render.f32"
# The DLL once more on the SSE2 lanes that processors without AVX run: the same bits.
in_wine_four_lanes() { TARNAVEL_LANES=4 in_wine "$@"; }
mkdir -p "$work/windows-four-lanes"
run_test "render on four lanes (Windows)" in_wine_four_lanes "$host_exe" "$dll" render "$work/windows-four-lanes"
run_test "render on four lanes (Windows) bit-identical with Linux" \
    same_bytes "$work/linux/render.f32" "$work/windows-four-lanes/render.f32"

# The renderer: the demo phrase through the shipped pictures, and a one-line error for bad input.
in_folder() { (cd "$1" && shift && "$@"); }
run_test "tarnavel-render.exe demo (Windows)" in_folder "$work/windows" in_wine "$render_exe"
run_test "tarnavel-render demo (Linux)" in_folder "$work/linux" "$render_linux"
run_test "tarnavel-render demos bit-identical" same_bytes "$work/linux/tarnavel-demo.wav" "$work/windows/tarnavel-demo.wav"
# A file name outside the ANSI code page reaches the renderer whole (a one-note MIDI file, in UTF-8's locale).
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x0c\x00\x90\x3c\x64\x60\x80\x3c\x40\x00\xff\x2f\x00' \
    >"$work/windows/note.mid"
renders_to_unicode_name() {
    (cd "$work/windows" && LC_ALL=C.UTF-8 in_wine "$render_exe" --midi note.mid --out "Ноты-音.wav" && [ -s "Ноты-音.wav" ])
}
run_test "tarnavel-render.exe writes a file named outside the ANSI code page" renders_to_unicode_name
# Names outside ASCII (accented, Cyrillic, CJK), which Windows spells only in UTF-16: the picture store loading and
# saving pictures and waves under such names; the DLL in a folder so named, loading its pictures and one named so
# by a state; the renderer reading a MIDI file, a state, a picture and a wave from there, as the Linux build does.
unicode="$work/windows/Jürgen Картинки 音"
mkdir -p "$unicode" "$work/picture-store"
in_wine_utf8() { LC_ALL=C.UTF-8 in_wine "$@"; }
run_test "picture store: pictures and waves loaded and saved under names outside ASCII" \
    in_folder "$work/picture-store" in_wine "$file_names_exe" .
cp "$dll" "$unicode/"
cp -r "$(dirname "$dll")/TVLImages" "$unicode/"
cp "$unicode/TVLImages/sine.png" "$unicode/TVLImages/Картинка 音.png"
run_test "pictures from TVLImages beside a DLL in a folder named outside ASCII" \
    in_wine_utf8 "$host_exe" "$unicode/Tarnavel.dll" pictures-folder ramp
run_test "a picture named outside ASCII by a state" \
    in_wine_utf8 "$host_exe" "$unicode/Tarnavel.dll" named-picture "Картинка 音.png"
cp "$work/windows/note.mid" "$unicode/Ноты é.mid"
cp "$work/windows/chunk.bin" "$unicode/Состояние ö 状態.bin"
cp "$unicode/TVLImages/sine.png" "$unicode/Картинка é 音.png"
(cd "$work/linux" && "$render_linux" --midi "$work/windows/note.mid" --out "$unicode/Волна ä 波.wav")
render_args=(--midi "Ноты é.mid" --state "Состояние ö 状態.bin" --picture1 "Картинка é 音.png" --tail 0.5)
renders_files_named_outside_ascii() {
    local wave_copy="$(dirname "$render_exe")/TVLImages/Волна ä 波.wav.png"
    rm -f "$wave_copy"
    (cd "$unicode" && LC_ALL=C.UTF-8 in_wine "$render_exe" "${render_args[@]}" --picture2 "Волна ä 波.wav" \
        --out "Windows 音.wav") || return 1
    (cd "$unicode" && "$render_linux" "${render_args[@]}" --picture2 "Волна ä 波.wav" --out "Linux 音.wav")
    (cd "$unicode" && "$render_linux" "${render_args[@]}" --out "Linux without the wave.wav")
    rm -f "$(dirname "$render_linux")/TVLImages/Волна ä 波.wav.png"
    [ -s "$wave_copy" ] && rm "$wave_copy" || { echo "no PNG copy of the wave: $wave_copy"; return 1; }
    cmp "$unicode/Windows 音.wav" "$unicode/Linux 音.wav" && ! cmp -s "$unicode/Linux 音.wav" "$unicode/Linux without the wave.wav"
}
run_test "tarnavel-render.exe reads a MIDI file, a state, a picture and a wave named outside ASCII" \
    renders_files_named_outside_ascii
exits_with_2() { local code=0; "$@" || code=$?; [ "$code" -eq 2 ]; }
run_test "tarnavel-render.exe refuses bad input with exit code 2" \
    exits_with_2 in_wine "$render_exe" --midi "$work/missing.mid" --out "$work/windows/bad.wav"

# The VST3 SDK's own validator, built for Windows, on the Windows bundle: every one of its tests passes.
source "$root/tools/vst3-validator.sh"
validates_windows_vst3() {
    local validator
    validator=$(vst3_validator validator.exe) && vst3_validator_passes in_wine "$validator" "Z:$vst3_bundle"
}
run_test "VST3 validator on the Windows bundle" validates_windows_vst3

# Where the desktop has no display, asking the DLL for its editor must not take the host down, the VST3
# processor offers no editor, and the app ends with a message.
run_test "editor asked for without a display" in_wine "$host_exe" "$dll" editor-without-display
run_test "no editor offered without a display" in_wine "$offer_exe" no
app_ends_with_message() {
    local code=0
    timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY "$wine" "$app_exe" </dev/null 2>"$work/app.err" || code=$?
    cat "$work/app.err"
    [ "$code" -eq 1 ] && grep -q "no display" "$work/app.err"
}
run_test "app without a display ends with a message" app_ends_with_message
"$wineserver" -w

echo "== Windows: the editor under Xvfb, a session of its own"
source "$root/tools/x-server.sh"
trap stop_x_server EXIT
start_x_server
in_wine_on_display() { DISPLAY=$x_display "$wine" "$@" </dev/null; }
run_test "editor in a window of the host's own" in_wine_on_display "$host_exe" "$dll" editor "$work/windows"
run_test "editor offered with a display" in_wine_on_display "$offer_exe" yes
# The session ends while its X server is still up.
"$wineserver" -w
stop_x_server

echo "Windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
