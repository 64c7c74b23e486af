#!/bin/sh
# Builds a Release build in ../build-bench (or $BENCH_BUILD) and runs every benchmark, printing
# the table kept in docs/PERFORMANCE.md: each figure's median of three runs or more, its spread and
# the load average. Exit status 1 only when a figure misses its target on a quiet machine (a
# timing missed while the 1-minute load average was above half the processors is told, not
# counted; memory always counts).
#   sh tools/bench/run.sh [--quick]
#   sh tools/bench/run.sh --peer [--pairs N]   our game beside Debian's onscripter (tools/bench/peer.py)
set -eu
cd "$(dirname "$0")/../.."
build="${BENCH_BUILD:-$(pwd)/../build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target orrowen orrowen-autoplay orrowen-bench-frame orrowen-bench-save >/dev/null
if [ "${1:-}" = "--peer" ]; then
    shift
    exec python3 tools/bench/peer.py "$build" "$@"
fi
exec python3 tools/bench/bench.py "$build" "$@"
