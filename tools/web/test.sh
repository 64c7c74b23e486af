#!/bin/sh
# Tests of the browser build (after sh tools/web.sh): the game played in Debian's Chromium,
# headless, driven by puppeteer-core from npm (no browser download); the headless player under
# node against the native one (build/orrowen-autoplay, from tools/setup.sh); the font subset
# against every text the game can show.
#
#   sh tools/web/test.sh          screenshots go to build-web/shots (ORROWEN_WEB_SHOTS to change)
set -eu
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs
packages="chromium python3-fonttools"
# node and npm: Debian's, unless the machine has them from elsewhere already.
command -v node >/dev/null 2>&1 || packages="$packages nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
sh tools/install_packages.sh $packages
npmdir=build-web/npm
if [ ! -d "$npmdir/node_modules/puppeteer-core" ]; then
    mkdir -p "$npmdir"
    # puppeteer-core 23 runs on Debian's node 18 and downloads no browser.
    (cd "$npmdir" && npm install --no-audit --no-fund --silent puppeteer-core@23 >/dev/null)
fi

/usr/bin/python3 tests/web/font_covers_texts.py build-web/fonts build/orrowen-autoplay
python3 tests/web/autoplay_under_node.py build/orrowen-autoplay build-web/orrowen-autoplay.js assets
NODE_PATH="$(pwd)/$npmdir/node_modules" node tests/web/play_in_browser.js build-web/site "${ORROWEN_WEB_SHOTS:-build-web/shots}"
