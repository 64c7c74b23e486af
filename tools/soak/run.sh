#!/bin/sh
# Soak: random play-throughs of the real game in the headless player built with the sanitizers
# (LeakSanitizer included), for SECONDS (default 300). Builds build-asan beside the work tree when
# it is missing. Failing scripts are kept in $SOAK_KEEP (default build-asan/soak-failures) to replay:
#   build-asan/orrowen-autoplay --seed N < seedN.txt
#   sh tools/soak/run.sh [SECONDS] [--seed N]
set -eu
cd "$(dirname "$0")/../.."
secs="${1:-300}"
[ $# -gt 0 ] && shift
build="${ASAN_BUILD:-$(pwd)/build-asan}"
if [ ! -x "$build/orrowen-autoplay" ]; then
  cmake -S . -B "$build" -DORROWEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"${JOBS:-2}" --target orrowen-autoplay >/dev/null
fi
exec python3 tools/soak/soak.py "$build/orrowen-autoplay" "$secs" --keep "${SOAK_KEEP:-$build/soak-failures}" "$@"
