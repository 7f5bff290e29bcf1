# cmake -DNM=nm -DOBJECTS=a.o,b.o,... -P AvxObjectsShareNoCode.cmake
# Fails when an object compiled for AVX defines an external symbol that other sources may define too: an inline
# function, or a template instantiated for types other than the AVX lanes. The linker keeps one copy of such a symbol,
# and if that is the AVX one, a processor without AVX runs AVX instructions in code the run-time choice left to SSE2.
# Allowed: the sources' own entry functions (named ...Avx), what is instantiated for the AVX lane types, and clang's
# helper that only calls std::terminate.
string(REPLACE "," ";" objects "${OBJECTS}")
set(checked 0)
foreach(object IN LISTS objects)
    if(NOT object MATCHES "Avx\\.cpp\\.(o|obj)$")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    execute_process(COMMAND ${NM} --defined-only --extern-only --demangle ${object}
        OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} could not read ${object}")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        # Code only (T, W, i, u): data such as the sanitizers' type descriptors holds no instruction.
        if(NOT line MATCHES "^[0-9a-fA-F]+ [TWiu] " OR line MATCHES "lanes::avx::|Avx\\(|__clang_call_terminate")
            continue()
        endif()
        message(SEND_ERROR "${object} defines a symbol other sources may define too: ${line}")
    endforeach()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no AVX object among ${OBJECTS}")
endif()
