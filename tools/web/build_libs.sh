#!/bin/sh
# Builds the C libraries the game links for the browser (SDL2, SDL2_image, SDL2_ttf with FreeType
# and HarfBuzz, SDL2_mixer with libogg and libvorbis, SQLite, expat) from Debian's own source
# packages, with Debian's emscripten, into a prefix under the cache. emscripten's ports would
# download from the internet, and Debian's emscripten has a frozen cache, so every library is
# built here.
#
#   sh tools/web/build_libs.sh PREFIX
#
# PREFIX gets include/ and lib/. Each library leaves a stamp there, so a second run (or a run
# after a failure) only builds what is missing. Sources are fetched once into $CACHE/src with
# `apt-get source --download-only`, through a private apt configuration that adds deb-src lines
# for the mirror this machine already uses: the system's apt sources are left as they are.
set -eu
prefix="$1"
cache="${ORROWEN_WEB_CACHE:-$HOME/.cache/orrowen-web}"
src="$cache/src"
jobs="${JOBS:-8}"
# Everything is built for wasm threads: a threaded program can only link objects built so.
cflags="${ORROWEN_WEB_CFLAGS:--O2 -pthread}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EM_FROZEN_CACHE="${EM_FROZEN_CACHE:-1}"
mkdir -p "$prefix/include" "$prefix/lib" "$src"
work="$(mktemp -d "${TMPDIR:-/tmp}/orrowen-web-libs.XXXXXX")"
trap 'rm -rf "$work"' EXIT

say() { echo "web libs: $*"; }

# ---------------------------------------------------------------- sources

aptdir="$cache/apt"
# apt-get or apt-cache (the first word) on the private source lists.
apt_private_with() {
    tool="$1"
    shift
    "$tool" -o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts="$aptdir/parts" \
        -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache" "$@"
}
apt_private() { apt_private_with apt-get "$@"; }

# deb-src twins of the system's deb entries, one-line and deb822 alike.
write_private_sources() {
    rm -rf "$aptdir"
    mkdir -p "$aptdir/parts" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
    : >"$aptdir/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$aptdir/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$aptdir/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$aptdir/parts/$(basename "$f")"
    done
    apt_private update -qq
}

# Fetches one source package into $src (once). A mirror that lacks the newest upload's files
# (a security update not mirrored whole) gets the next version down.
fetch() {
    pkg="$1"
    ls "$src/${pkg}_"*.dsc >/dev/null 2>&1 && return 0
    [ -d "$aptdir/lists" ] || write_private_sources
    versions="$(apt_private_with apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -urV)"
    [ -n "$versions" ] || { say "no source package $pkg (is a Debian mirror reachable?)"; exit 1; }
    for v in $versions; do
        if (cd "$src" && apt_private source -qq --download-only "$pkg=$v" >/dev/null 2>&1); then
            return 0
        fi
        rm -f "$src/${pkg}_"*.dsc
    done
    say "cannot download the source package $pkg"
    exit 1
}

# Unpacks a fetched source package, with Debian's patches applied, into $work/NAME.
unpack() {
    pkg="$1"
    dsc="$(ls "$src/${pkg}_"*.dsc | head -n 1)"
    rm -rf "$work/$pkg"
    dpkg-source --no-check -x "$dsc" "$work/$pkg" >/dev/null
}

done_already() { [ -f "$prefix/.stamp-$1" ]; }
stamp() { touch "$prefix/.stamp-$1"; say "$1 built"; }

# A source tree's own config.sub may not know wasm32-unknown-emscripten; SDL2's does.
newer_config_sub() {
    if [ ! -f "$src/config.sub" ]; then
        fetch libsdl2 && unpack libsdl2
        cp "$work/libsdl2/build-scripts/config.sub" "$src/config.sub"
    fi
    cp "$src/config.sub" "$1/config.sub"
}

# ---------------------------------------------------------------- the libraries

build_sdl2() {
    fetch libsdl2 && unpack libsdl2
    (cd "$work/libsdl2" &&
        emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" \
            -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DSDL_PTHREADS=ON -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$work/sdl2.log" 2>&1 &&
        cmake --build build -j"$jobs" >>"$work/sdl2.log" 2>&1 && cmake --install build >>"$work/sdl2.log" 2>&1) ||
        { tail -n 40 "$work/sdl2.log"; exit 1; }
}

build_ogg() {
    fetch libogg && unpack libogg
    newer_config_sub "$work/libogg"
    (cd "$work/libogg" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
        --disable-shared --enable-static CFLAGS="$cflags" >"$work/ogg.log" 2>&1 &&
        emmake make -j"$jobs" install >>"$work/ogg.log" 2>&1) || { tail -n 40 "$work/ogg.log"; exit 1; }
}

build_vorbis() {
    fetch libvorbis && unpack libvorbis
    newer_config_sub "$work/libvorbis"
    (cd "$work/libvorbis" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
        --disable-shared --enable-static --disable-docs --disable-examples --disable-oggtest \
        --with-ogg="$prefix" CFLAGS="$cflags" >"$work/vorbis.log" 2>&1 &&
        emmake make -j"$jobs" -C lib install >>"$work/vorbis.log" 2>&1 &&
        emmake make install-pkgconfigDATA install-vorbisincludeHEADERS >>"$work/vorbis.log" 2>&1 ||
        emmake make -C include install >>"$work/vorbis.log" 2>&1) || { tail -n 40 "$work/vorbis.log"; exit 1; }
}

build_expat() {
    fetch expat && unpack expat
    d="$work/expat"
    [ -d "$d/expat" ] && d="$d/expat"
    # Three C files; the settings its configure step would find, given directly.
    : >"$d/lib/expat_config.h"
    (cd "$d/lib" && for f in xmlparse xmlrole xmltok; do
        emcc $cflags -DXML_DTD=1 -DXML_NS=1 -DXML_GE=1 -DXML_CONTEXT_BYTES=1024 -DXML_DEV_URANDOM=1 \
            -DBYTEORDER=1234 -DHAVE_MEMMOVE=1 -I. -c "$f.c" -o "$f.o" || exit 1
    done >"$work/expat.log" 2>&1 &&
        emar rcs "$prefix/lib/libexpat.a" xmlparse.o xmlrole.o xmltok.o &&
        cp expat.h expat_external.h "$prefix/include/") || { tail -n 40 "$work/expat.log"; exit 1; }
}

build_sqlite() {
    fetch sqlite3 && unpack sqlite3
    mkdir -p "$work/sqlite3/bld"
    # The amalgamation (one C file) is made with the host's own compiler and tclsh, then compiled
    # for wasm.
    (cd "$work/sqlite3/bld" && ../configure --disable-tcl --disable-shared --disable-readline >"$work/sqlite.log" 2>&1 &&
        make -j"$jobs" sqlite3.c >>"$work/sqlite.log" 2>&1 &&
        emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -c sqlite3.c -o sqlite3.o >>"$work/sqlite.log" 2>&1 &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$prefix/include/") ||
        { tail -n 40 "$work/sqlite.log"; exit 1; }
}

build_freetype() {
    fetch freetype && unpack freetype
    (cd "$work/freetype" && emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" \
        -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON >"$work/freetype.log" 2>&1 &&
        cmake --build build -j"$jobs" >>"$work/freetype.log" 2>&1 && cmake --install build >>"$work/freetype.log" 2>&1) ||
        { tail -n 40 "$work/freetype.log"; exit 1; }
}

build_harfbuzz() {
    fetch harfbuzz && unpack harfbuzz
    # One translation unit holds the whole library.
    (cd "$work/harfbuzz/src" &&
        em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHAVE_PTHREAD=1 \
            -I"$prefix/include/freetype2" -c harfbuzz.cc -o harfbuzz.o >"$work/harfbuzz.log" 2>&1 &&
        emar rcs "$prefix/lib/libharfbuzz.a" harfbuzz.o &&
        mkdir -p "$prefix/include/harfbuzz" && cp hb.h hb-*.h "$prefix/include/harfbuzz/") ||
        { tail -n 40 "$work/harfbuzz.log"; exit 1; }
}

# The SDL satellites are a few C files each: compiled directly, no configure step.
sdl_cc() { emcc $cflags -I"$prefix/include" -I"$prefix/include/SDL2" "$@"; }

build_sdl2_image() {
    fetch libsdl2-image && unpack libsdl2-image
    # SVG through its own nanosvg; PNG for screenshots (saved through its miniz).
    (cd "$work/libsdl2-image" && for f in IMG*.c; do
        case "$f" in IMG_WIC.c) continue ;; esac
        sdl_cc -DLOAD_SVG -DLOAD_PNG -DSAVE_PNG -DUSE_STBIMAGE -c "$f" -o "${f%.c}.o" || exit 1
    done >"$work/image.log" 2>&1 &&
        emar rcs "$prefix/lib/libSDL2_image.a" IMG*.o && cp SDL_image.h "$prefix/include/SDL2/") ||
        { tail -n 40 "$work/image.log"; exit 1; }
}

build_sdl2_ttf() {
    fetch libsdl2-ttf && unpack libsdl2-ttf
    (cd "$work/libsdl2-ttf" &&
        sdl_cc -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/freetype2" -I"$prefix/include/harfbuzz" \
            -c SDL_ttf.c -o SDL_ttf.o >"$work/ttf.log" 2>&1 &&
        emar rcs "$prefix/lib/libSDL2_ttf.a" SDL_ttf.o && cp SDL_ttf.h "$prefix/include/SDL2/") ||
        { tail -n 40 "$work/ttf.log"; exit 1; }
}

build_sdl2_mixer() {
    fetch libsdl2-mixer && unpack libsdl2-mixer
    # Ogg Vorbis through libvorbisfile, and WAV; nothing loaded at run time.
    (cd "$work/libsdl2-mixer/src" && for f in *.c codecs/*.c; do
        sdl_cc -DMUSIC_OGG -DMUSIC_WAV -I. -Icodecs -I../include -c "$f" -o "${f%.c}.o" || exit 1
    done >"$work/mixer.log" 2>&1 &&
        emar rcs "$prefix/lib/libSDL2_mixer.a" *.o codecs/*.o && cp ../include/SDL_mixer.h "$prefix/include/SDL2/") ||
        { tail -n 40 "$work/mixer.log"; exit 1; }
}

for lib in ${ORROWEN_WEB_LIBS:-sdl2 ogg vorbis expat sqlite freetype harfbuzz sdl2_image sdl2_ttf sdl2_mixer}; do
    done_already "$lib" && continue
    say "building $lib"
    "build_$lib"
    stamp "$lib"
done
