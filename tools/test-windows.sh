#!/usr/bin/env bash
# Cross-builds the Windows program and its tests with mingw-w64 and runs every test under
# Wine. Exits non-zero when anything fails.
#
#   tools/test-windows.sh
#
# Builds in $KORVANE_WINDOWS_BUILD (default build-windows/ at the top of the tree) with at
# most $KORVANE_JOBS (default 2) jobs. Dependencies are set up by tools/windows-deps.sh.
set -euo pipefail

say() { echo "test-windows: $*"; }

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVANE_WINDOWS_BUILD:-$root/build-windows}
jobs=${KORVANE_JOBS:-2}

bash "$root/tools/windows-deps.sh"

generator=()
if [[ ! -f $build/CMakeCache.txt ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
say "configuring $build"
cmake -S "$root" -B "$build" "${generator[@]}" --log-level=WARNING \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
say "building"
cmake --build "$build" -j "$jobs"

# The Wine prefix is made once per build directory; a marker tells a finished one from one
# whose making was interrupted. Wine's settings are read in subshells: they change HOME.
stop_wineserver() {
  # shellcheck source=/dev/null
  (source "$build/wine-env.sh" && "$KORVANE_WINESERVER" -k) >/dev/null 2>&1 || true
}
make_prefix() {
  # shellcheck source=/dev/null
  source "$build/wine-env.sh"
  [[ -f $WINEPREFIX/.korvane-ready ]] && return
  say "making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$HOME"
  if ! timeout 600 "$KORVANE_WINE64" wineboot --init </dev/null >"$build/wineboot.log" 2>&1 ||
     ! timeout 300 "$KORVANE_WINESERVER" --wait; then
    cat "$build/wineboot.log" >&2
    say "wineboot failed" >&2
    return 1
  fi
  touch "$WINEPREFIX/.korvane-ready"
}
if ! (make_prefix); then
  stop_wineserver
  exit 1
fi

# Leave no wineserver behind once the tests are done; the runner keeps it 30 s after its
# last program.
trap stop_wineserver EXIT
# The first program of a fresh wineserver starts Wine's services, which can take a minute;
# a program started by a parallel test meanwhile may fail to start ("internal error").
# One program run to the end first leaves a warm server for every test.
say "starting Wine"
"$build/wine64-run" cmd /c exit </dev/null >/dev/null 2>&1 || true
say "running the tests under Wine"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900
