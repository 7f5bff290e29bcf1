# Sourced by tools/test.sh and tools/fuzz.sh: the two clang builds with sanitizers. Both are Debug builds, as the
# framework's leak detector and assertions need, at -O1; each compiles the framework once for its sanitizer.
clang_debug_options=(
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1"
    -DTARNAVEL_BUILD_BENCHMARKS=OFF
)

# AddressSanitizer and UndefinedBehaviorSanitizer: runs every test suite and holds the fuzz targets. Everything
# carries libFuzzer's coverage instrumentation (-fsanitize=fuzzer-no-link); only the fuzz targets link the
# fuzzer's main.
sanitizer_build=${TARNAVEL_SANITIZER_BUILD:-$root/build-sanitizers}
sanitizer_build_options=(
    "${clang_debug_options[@]}"
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
    -DTARNAVEL_SANITIZERS=address,undefined -DTARNAVEL_FUZZ=ON
)

# ThreadSanitizer: only the suites where threads meet (tests labelled thread_sanitizer: the processor, the
# picture store, the state and the editor), so only their programs are built and no plug-in format.
thread_sanitizer_build=${TARNAVEL_THREAD_SANITIZER_BUILD:-$root/build-tsan}
thread_sanitizer_build_options=("${clang_debug_options[@]}" -DTARNAVEL_SANITIZERS=thread)
thread_sanitizer_targets=(tarnavel_plugin_tests tarnavel_image_tests tarnavel_state_tests
    tarnavel_pictures_folder_tests tarnavel_editor_tests)
thread_sanitizer_label=thread_sanitizer
# Nothing is suppressed: neither our code nor the framework's gives a report in these suites.
thread_sanitizer_options="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
