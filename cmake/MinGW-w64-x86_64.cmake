# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX-thread compilers: the framework needs
# std::thread). Programs built for Windows run at build time through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_AR ${mingw_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers for Windows: MinGW's own, and the static ones the build script puts in
# TARNAVEL_WINDOWS_DEPS (libpng, libjpeg). Programs come from the build machine.
set(TARNAVEL_WINDOWS_DEPS "" CACHE PATH "Prefix of the static libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${TARNAVEL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The framework's CMake package is the build machine's (with its juceaide); its modules compile for any target.
list(APPEND CMAKE_PREFIX_PATH /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# Wine runs the Windows programs the build itself needs (the pictures' maker); Debian 12 installs the 64-bit
# loader outside PATH. Not the global emulator: the framework's juceaide is a program of the build machine.
find_program(TARNAVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TARNAVEL_WINE NAMES wine64 wine)
