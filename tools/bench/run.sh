#!/bin/sh
# Builds a Release build in ../build-bench (or $BENCH_BUILD) and runs every benchmark, printing
# the table kept in docs/PERFORMANCE.md. Exit status 1 when a figure misses its target.
#   sh tools/bench/run.sh [--quick]
set -eu
cd "$(dirname "$0")/../.."
build="${BENCH_BUILD:-$(pwd)/../build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target orrowen orrowen-autoplay orrowen-bench-frame orrowen-bench-save >/dev/null
exec python3 tools/bench/bench.py "$build" "$@"
