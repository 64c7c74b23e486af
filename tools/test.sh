#!/bin/sh
# Builds the game (installing what it needs) and runs every test, headless.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
(cd build && ctest --output-on-failure -j"$(nproc)")

# The same tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer: any memory
# fault, leak or undefined behaviour fails the test it happens in.
cmake -S . -B build-asan -DORROWEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp"
cd build-asan && ctest --output-on-failure -j"$(nproc)"
