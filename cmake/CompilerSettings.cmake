# Floating point stays exactly as written: no contraction into fused multiply-adds, no fast-math,
# and only the baseline instruction set, so every build computes the same bits.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(MINGW)
    # A Windows user has none of MinGW's runtime libraries, and the framework links plain "z", which must find
    # the static zlib that libpng uses rather than its DLL: every library is linked in statically.
    add_link_options(-static -static-libgcc -static-libstdc++)
    # What ships is what the tests load: release modules without their symbol tables.
    add_link_options($<$<CONFIG:Release>:-s>)
endif()

if(TARNAVEL_SANITIZERS)
    add_compile_options(-fsanitize=${TARNAVEL_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${TARNAVEL_SANITIZERS})
    # The framework links plug-in modules with --no-undefined, so a module needs the sanitizers' runtime as a
    # library of its own, the way gcc links it: every program and module of the build shares clang's shared
    # runtime, found through the rpath. Clang 14's shared ThreadSanitizer runtime crashes at start-up, so the
    # thread sanitizer build links the static one and builds test programs only, no plug-in module.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT TARNAVEL_SANITIZERS MATCHES "thread")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
            OUTPUT_VARIABLE tarnavel_sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        add_link_options(-shared-libsan -Wl,-rpath,${tarnavel_sanitizer_runtime_dir})
    endif()
endif()

# Sources whose code runs only where a run-time check found AVX: -mavx for them alone, never FMA, and
# -ffp-contract=off still holds, so their float operations are those of the baseline build. MinGW-w64's GCC cannot
# align the stack to 32 bytes, so a spilled AVX register may sit on a 16-byte boundary: in the Windows build their
# aligned vector moves are encoded as unaligned ones, which cannot fault.
#   tarnavel_avx_sources(TARGET file...)
function(tarnavel_avx_sources target)
    set(options -mavx)
    if(MINGW)
        list(APPEND options -Wa,-muse-unaligned-vector-move)
    endif()
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${options})
endfunction()

# Warnings for the project's own code only, and every warning an error; the framework's sources compile with
# its own settings. The one place that says which warnings our code is held to:
#   tarnavel_warnings(TARGET)                  every source of a target of ours
#   tarnavel_warnings(TARGET SOURCES file...)  those sources of a target that also compiles the framework's code
function(tarnavel_warnings target)
    set(options -Wall -Wextra -Werror)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
    if(arg_SOURCES)
        set_source_files_properties(${arg_SOURCES} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
    else()
        target_compile_options(${target} PRIVATE ${options})
    endif()
endfunction()
