#!/bin/sh
# Installs the Debian packages the game needs to build, run and test, when any is missing, then
# configures and builds into build/. Safe to run again: nothing is installed twice.
set -eu
cd "$(dirname "$0")/.."

packages="g++ cmake make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev libsdl2-image-dev \
libsqlite3-dev libfontconfig-dev fonts-noto-cjk libgtest-dev python3 desktop-file-utils appstream \
xvfb xdotool x11-utils openbox imagemagick sox libsox-fmt-base clang libclang-rt-14-dev strace libexpat1-dev libzstd-dev libx11-dev libxext-dev time"

sh tools/install_packages.sh $packages

build_type="${BUILD_TYPE:-Release}"
cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build build -j"$(nproc)"
