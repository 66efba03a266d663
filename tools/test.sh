#!/usr/bin/env bash
# The whole test suite: sets up what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every unit test and transcript, runs each fuzz
# target for a bounded time, cross-builds for Windows and runs the tests under Wine, then
# builds the .deb and the Windows zip and runs each from a fresh place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" test

echo "== Linux, sanitizers"
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ctest --output-on-failure -j2)

echo "== Fuzzing"
bash "$root/tools/fuzz.sh" "${KORVANE_FUZZ_SECONDS:-30}"

echo "== Windows, under Wine"
bash "$root/tools/test-windows.sh"

echo "== Packages"
bash "$root/tools/test-packages.sh"
echo "All tests passed."
