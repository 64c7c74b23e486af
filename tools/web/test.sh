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
missing=""
for p in chromium python3-fonttools; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# node and npm: Debian's, unless the machine has them from elsewhere already.
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi
npmdir=build-web/npm
if [ ! -d "$npmdir/node_modules/puppeteer-core" ]; then
    mkdir -p "$npmdir"
    # puppeteer-core 23 runs on Debian's node 18 and downloads no browser.
    (cd "$npmdir" && npm install --no-audit --no-fund --silent puppeteer-core@23 >/dev/null)
fi

/usr/bin/python3 tests/web/font_covers_texts.py build-web/fonts build/orrowen-autoplay
python3 tests/web/autoplay_under_node.py build/orrowen-autoplay build-web/orrowen-autoplay.js assets
NODE_PATH="$(pwd)/$npmdir/node_modules" node tests/web/play_in_browser.js build-web/site "${ORROWEN_WEB_SHOTS:-build-web/shots}"
