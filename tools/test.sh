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
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

# The window layer's tests once more with ThreadSanitizer: the software compositor and the picture
# loader draw and rasterise on threads of their own.
cmake -S . -B build-tsan -DORROWEN_SANITIZE_THREADS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan -j"$(nproc)" --target sdl_tests
# (Where the kernel lays memory out too randomly for it, ThreadSanitizer cannot start; then the run
# is repeated with address randomisation off.)
if ! TSAN_OPTIONS="halt_on_error=1" ./build-tsan/sdl_tests >build-tsan/sdl_tests.log 2>&1; then
  if grep -q "unexpected memory mapping" build-tsan/sdl_tests.log; then
    TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R ./build-tsan/sdl_tests
  else
    cat build-tsan/sdl_tests.log
    exit 1
  fi
fi
tail -n 3 build-tsan/sdl_tests.log

# The readers of the game's own files (story tables, chapter scripts, stored values, slot records)
# built as libFuzzer targets with clang and fuzzed a few seconds each, so that a target that stops
# building, or a reader that starts to crash, turns this command red.
FUZZ_BUILD="$(pwd)/build-fuzz" JOBS="$(nproc)" sh tools/fuzz/run.sh "${FUZZ_SECONDS:-5}"

# The browser build: built with Debian's emscripten (its libraries once, then kept in
# ~/.cache/orrowen-web), then played in headless Chromium, and its headless player under node.
sh tools/web.sh
sh tools/web/test.sh
