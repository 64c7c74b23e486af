#!/bin/sh
# Builds the browser version of the game into build-web/site: a folder any static web server can
# serve, as long as it sends the two headers wasm threads need (see README.md, "In a browser").
#
#   sh tools/web.sh            installs what is missing, builds the libraries once, then the game
#
# Also builds build-web/orrowen-autoplay.js, the headless player for node. The libraries are
# built from Debian's source packages with Debian's emscripten and kept in
# ~/.cache/orrowen-web (ORROWEN_WEB_CACHE to change), keyed by the compiler, the flags and the
# build script, so a second run only builds the game.
set -eu
cd "$(dirname "$0")/.."

packages="emscripten cmake ninja-build dpkg-dev tcl python3 python3-fonttools fonts-noto-cjk"
sh tools/install_packages.sh $packages

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
cache="${ORROWEN_WEB_CACHE:-$HOME/.cache/orrowen-web}"
cflags="-O2 -pthread"
key="$( (emcc --version | head -n 1; echo "$cflags"; cat tools/web/build_libs.sh) | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"
start=$(date +%s)
# One build of the libraries at a time: two checkouts (or two test runs) share the cache, and the
# second waits, then finds them built.
mkdir -p "$cache"
ORROWEN_WEB_CFLAGS="$cflags" JOBS="$jobs" flock "$cache/.lock" sh tools/web/build_libs.sh "$prefix"
libs_done=$(date +%s)

# The Chinese face, cut down to what the game shows.
fonts=build-web/fonts
mkdir -p "$fonts"
/usr/bin/python3 tools/web/font_subset.py "$fonts"

if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
        -DORROWEN_WEB_PREFIX="$prefix" -DORROWEN_WEB_FONTS="$(pwd)/$fonts" >/dev/null
else
    cmake -S . -B build-web -DORROWEN_WEB_PREFIX="$prefix" -DORROWEN_WEB_FONTS="$(pwd)/$fonts" >/dev/null
fi
# The data package follows the assets and fonts, which the linker does not track: link again.
rm -f build-web/index.html
cmake --build build-web -j"$jobs" 2>&1 | grep -v -e 'pthreads-mem-growth' -e '^\[' || true
[ -f build-web/index.html ] || { echo "web build failed"; exit 1; }

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp build-web/index.html build-web/index.js build-web/index.wasm build-web/index.worker.js build-web/index.data "$site/"
end=$(date +%s)
echo "web build: $site ($(du -sh "$site" | cut -f1); libraries $((libs_done - start)) s, game $((end - libs_done)) s)"
