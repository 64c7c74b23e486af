#!/bin/sh
# Builds the game (installing what it needs) and starts it in a window.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
exec ./build/orrowen "$@"
