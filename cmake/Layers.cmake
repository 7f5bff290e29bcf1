# The source folders are layers: engine (no framework) <- image <- plugin <- editor, with lookandfeel beside
# the editor. Each layer compiles with an include root of its own that holds a link for each folder it may
# see, and none for the others, so an include in the wrong direction ("editor/X.h" from image/) finds
# nothing and fails to build.
set(TARNAVEL_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# The include root of a layer: folder links named after the folders it may see, made at configure time.
function(tarnavel_layer_root layer)
    set(root ${TARNAVEL_LAYER_ROOTS}/${layer})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS ARGN)
        if(NOT EXISTS ${root}/${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
        endif()
    endforeach()
endfunction()

tarnavel_layer_root(engine engine)
tarnavel_layer_root(image engine image)
tarnavel_layer_root(plugin engine image plugin)
tarnavel_layer_root(lookandfeel engine lookandfeel)
tarnavel_layer_root(editor engine image plugin lookandfeel editor)

# A layer on the framework: an object library compiled with its own include root and the framework's include
# folders, definitions and options as the plug-in's shared code has them, whose objects go into that shared
# code. The framework's module targets are never linked here: they would add the framework's sources again.
function(tarnavel_add_layer target layer)
    add_library(${target} OBJECT ${ARGN})
    target_include_directories(${target} PRIVATE ${TARNAVEL_LAYER_ROOTS}/${layer}
        $<TARGET_PROPERTY:tarnavel_core,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:tarnavel_core,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:tarnavel_core,COMPILE_OPTIONS>)
    foreach(property IN ITEMS C_VISIBILITY_PRESET CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
        get_target_property(value tarnavel_core ${property})
        if(NOT value STREQUAL "value-NOTFOUND")
            set_target_properties(${target} PROPERTIES ${property} ${value})
        endif()
    endforeach()
    tarnavel_warnings(${target})
    target_sources(tarnavel_core PRIVATE $<TARGET_OBJECTS:${target}>)
endfunction()
