# Sourced by tools/test.sh and tools/fuzz.sh: the one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer that runs the test suites and holds the fuzz targets, so that the framework is
# compiled for it once. Debug, as the framework's leak detector and assertions need, at -O1. Everything carries
# libFuzzer's coverage instrumentation (-fsanitize=fuzzer-no-link); only the fuzz targets link the fuzzer's main.
sanitizer_build=${TARNAVEL_SANITIZER_BUILD:-$root/build-sanitizers}
sanitizer_build_options=(
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1"
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
    -DTARNAVEL_SANITIZERS=address,undefined -DTARNAVEL_FUZZ=ON -DTARNAVEL_BUILD_BENCHMARKS=OFF
)
