#!/bin/sh
# Builds the game (installing what it needs) and runs every test, headless.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd build && ctest --output-on-failure -j"$(nproc)"
