# Preprocesses one include at a time as a file of a layer would, with the flags the build gives that layer's
# sources. Each case: layer, include, and whether it must be found (seen) or not (blocked).
set(cases
    "engine|engine/Engine.h|seen"
    "engine|image/PictureStore.h|blocked"
    "engine|<juce_core/juce_core.h>|blocked"
    "image|image/PictureStore.h|seen"
    "image|plugin/TarnavelPlugin.h|blocked"
    "image|editor/TarnavelEditor.h|blocked"
    "image|lookandfeel/ZorvLookAndFeel.h|blocked"
    "plugin|plugin/TarnavelPlugin.h|seen"
    "plugin|editor/TarnavelEditor.h|blocked"
    "plugin|lookandfeel/ZorvLookAndFeel.h|blocked"
    "lookandfeel|lookandfeel/ZorvLookAndFeel.h|seen"
    "lookandfeel|image/PictureStore.h|blocked"
    "lookandfeel|plugin/TarnavelPlugin.h|blocked"
    "lookandfeel|editor/TarnavelEditor.h|blocked"
    "editor|editor/TarnavelEditor.h|seen")

# Each layer's flags: the compile command of its target's first source, without the launcher, the object and
# the source.
foreach(layer IN ITEMS engine image plugin lookandfeel editor)
    file(STRINGS ${COMMANDS} lines REGEX "\"command\": .*CMakeFiles/tarnavel_${layer}\\.dir/" LIMIT_COUNT 1)
    if(NOT lines)
        message(FATAL_ERROR "No compile command of tarnavel_${layer} in ${COMMANDS}")
    endif()
    string(REGEX REPLACE "^ *\"command\": \"(.*)\",?$" "\\1" command "${lines}")
    string(REPLACE "\\\"" "\"" command "${command}")
    string(REPLACE "\\\\" "\\" command "${command}")
    separate_arguments(arguments UNIX_COMMAND "${command}")
    list(FILTER arguments EXCLUDE REGEX "ccache$")
    foreach(option IN ITEMS -o -c)
        list(FIND arguments ${option} at)
        math(EXPR after "${at} + 1")
        list(REMOVE_AT arguments ${at} ${after})
    endforeach()
    set(flags_${layer} ${arguments})
endforeach()

set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 layer)
    list(GET case 1 header)
    list(GET case 2 expected)

    # The probe sits in a folder of its own, so that quoted includes find nothing beside it.
    set(probe ${WORK}/${layer}/probe.cpp)
    if(header MATCHES "^<")
        file(WRITE ${probe} "#include ${header}\n")
    else()
        file(WRITE ${probe} "#include \"${header}\"\n")
    endif()
    execute_process(COMMAND ${flags_${layer}} -E ${probe} -o ${WORK}/${layer}/probe.i
        RESULT_VARIABLE result ERROR_VARIABLE errors)

    string(REGEX REPLACE "[<>]" "" name "${header}")
    # gcc says "X: No such file or directory", clang "'X' file not found".
    string(FIND "${errors}" "${name}: No such file" missing)
    if(missing EQUAL -1)
        string(FIND "${errors}" "'${name}' file not found" missing)
    endif()
    if(expected STREQUAL "seen" AND NOT result EQUAL 0)
        string(APPEND failures "${layer} cannot include ${header}:\n${errors}\n")
    elseif(expected STREQUAL "blocked" AND (result EQUAL 0 OR missing EQUAL -1))
        string(APPEND failures "${layer} can include ${header} (exit ${result}):\n${errors}\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
