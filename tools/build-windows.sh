#!/usr/bin/env bash
# Cross-builds the 64-bit Windows plug-in on Debian with MinGW-w64 and packs
# dist/Tarnavel-<version>-windows-x64.zip: Tarnavel/Tarnavel.dll, Tarnavel/TVLImages/, Tarnavel/tarnavel-render.exe
# and, where they build, Tarnavel/Tarnavel.vst3 and Tarnavel/Tarnavel.exe.
#
#   tools/build-windows.sh                  everything, then the zip
#   tools/build-windows.sh --only TARGET... only those targets, no zip (the tests use this)
#
# The build folder is build-windows/ (TARNAVEL_WINDOWS_BUILD overrides it). libpng and libjpeg are built from
# Debian's source packages into build-windows/deps once; later runs reuse them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${TARNAVEL_WINDOWS_BUILD:-$root/build-windows}
only=()
if [ "${1:-}" = "--only" ]; then
    shift
    only=("$@")
fi

# What the cross-build and its tests need besides the Linux build's packages.
"$root/tools/install-dependencies.sh" \
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev \
    nasm dpkg-dev wine64 wine zip

toolchain=$root/cmake/MinGW-w64-x86_64.cmake
launcher=()
if command -v ccache >/dev/null; then
    # As tools/build.sh: paths below the source folder hash relative to it, so clones share the cache.
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
deps=$folder/deps
prefix=$deps/prefix
mkdir -p "$deps/src"

# apt-get source needs deb-src entries: made from the machine's own Debian entries when none are enabled.
enable_source_packages() {
    if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    {
        if [ -f /etc/apt/sources.list ]; then
            sed -nE 's/^deb (.*\/debian(-security)?\/? .*)$/deb-src \1/p' /etc/apt/sources.list
        fi
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] || continue
            # deb822 stanzas of Debian's own archives, as source entries.
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /Types:[^\n]*deb/ && /URIs:[^\n]*\/debian(-security)?\/?(\n|$)/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' \
                "$file"
        done
    } | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tarnavel-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks a Debian source package into deps/src and prints its folder. A mirror may lack the newest
# version's files: older versions the archive lists are tried in turn.
fetch_source() {
    local package=$1 version
    local existing
    existing=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "${package%1.6}*" -print -quit)
    if [ -n "$existing" ]; then
        echo "$existing"
        return
    fi
    for version in "" $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV); do
        if (cd "$deps/src" && apt-get source -qq "$package${version:+=$version}" >/dev/null 2>&1); then
            find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "${package%1.6}*" -print -quit
            return
        fi
    done
    echo "cannot fetch the source package $package" >&2
    return 1
}

build_static_library() {
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$deps/build-$name" "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="-ffp-contract=off" "$@" >/dev/null
    cmake --build "$deps/build-$name" -j "$(nproc)" >/dev/null
    cmake --install "$deps/build-$name" >/dev/null
}

build_image_libraries() {
    local stamp=$prefix/.complete
    [ -f "$stamp" ] && return
    echo "== building libpng and libjpeg for Windows from Debian's source packages"
    enable_source_packages
    local png jpeg
    png=$(fetch_source libpng1.6)
    jpeg=$(fetch_source libjpeg-turbo)

    # Windows headers define boolean first when windows.h comes before jpeglib.h, which leaves jpeglib's own
    # typedef out; the framework's JPEG code needs it inside its namespace. Both are unsigned char.
    sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$jpeg/win/jconfig.h.in"
    build_static_library jpeg "$jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
    # The framework's JPEG code asks for the library's internals.
    cp "$jpeg/jpegint.h" "$prefix/include/"

    build_static_library png "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
    echo "$(basename "$png") $(basename "$jpeg")" > "$stamp"
}

build_image_libraries

# Programs the build runs under Wine (the pictures' maker) share one prefix inside the build folder, set up
# once before the build runs them in parallel.
export WINEPREFIX=$folder/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# Debian 12 installs the 64-bit loader outside PATH.
first_program() { for program in "$@"; do command -v "$program" && return; done; return 1; }
wine=$(first_program /usr/lib/wine/wine64 wine64 wine)
wineserver=$(first_program /usr/lib/wine/wineserver wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== setting up the Wine prefix"
    "$wine" wineboot --init </dev/null >/dev/null 2>&1
    "$wineserver" -w
fi

echo "== configuring $folder"
cmake -S "$root" -B "$folder" "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DTARNAVEL_WINDOWS_DEPS="$prefix" -DTARNAVEL_BUILD_BENCHMARKS=OFF -DTARNAVEL_FORMATS="VST3;Standalone" \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null

echo "== building"
if [ ${#only[@]} -gt 0 ]; then
    cmake --build "$folder" -j "$(nproc)" --target "${only[@]}"
    exit 0
fi
cmake --build "$folder" -j "$(nproc)"

# The zip: the plug-in with its pictures, the renderer beside it, and the VST3 bundle and app where built.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$folder/CMakeCache.txt")
artefacts=$folder/plugin/tarnavel_core_artefacts/Release
package=$folder/package
rm -rf "$package"
mkdir -p "$package/Tarnavel"
cp "$artefacts/VST/Tarnavel.dll" "$package/Tarnavel/"
cp -r "$artefacts/VST/TVLImages" "$package/Tarnavel/"
cp "$folder/tools/tarnavel-render/tarnavel-render.exe" "$package/Tarnavel/"
if [ -d "$artefacts/VST3/Tarnavel.vst3" ]; then
    cp -r "$artefacts/VST3/Tarnavel.vst3" "$package/Tarnavel/"
fi
if [ -f "$artefacts/Standalone/Tarnavel.exe" ]; then
    cp "$artefacts/Standalone/Tarnavel.exe" "$package/Tarnavel/"
fi

zip_file=$root/dist/Tarnavel-$version-windows-x64.zip
mkdir -p "$root/dist"
rm -f "$zip_file"
(cd "$package" && zip -q -r -X "$zip_file" Tarnavel)
echo
echo "Built $zip_file:"
(cd "$package" && find Tarnavel -maxdepth 1 | sort | sed 's/^/  /')
