#!/bin/sh
# Renders the game's icon, orrowen.svg, into the PNG sizes the desktop's icon theme wants.
# Run it again after changing the SVG and commit the PNGs with it.
set -eu
cd "$(dirname "$0")"
mkdir -p icons
for s in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$s" -h "$s" orrowen.svg -o "icons/orrowen-$s.png"
done
