#!/usr/bin/env bash
# Builds the installable packages into packages/ at the top of the tree:
#   korvane_<version>_amd64.deb               (Linux; install with: sudo apt install ./that.deb)
#   korvane-<version>-windows-x86_64.zip      (Windows; unzip anywhere and run korvane.exe)
#
#   tools/package.sh [linux|windows|all]      (default all)
#
# The Linux package comes from a Release build in build-release/; the Windows one from the
# cross-build in build-windows/ (as tools/test-windows.sh makes it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
out="$root/packages"
mkdir -p "$out"

if [[ $what == linux || $what == all ]]; then
  bash "$root/tools/setup.sh" package
  build="$root/build-release"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target korvane korvane_manpage
  (cd "$build" && cpack -G DEB -B "$out" >/dev/null)
  echo "package.sh: $(ls "$out"/korvane_*.deb)"
fi

if [[ $what == windows || $what == all ]]; then
  bash "$root/tools/windows-deps.sh"
  build=${KORVANE_WINDOWS_BUILD:-$root/build-windows}
  generator=()
  if [[ ! -f $build/CMakeCache.txt ]] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$build" "${generator[@]}" --log-level=WARNING \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$build" -j2 --target korvane
  (cd "$build" && cpack -G ZIP -B "$out" >/dev/null)
  echo "package.sh: $(ls "$out"/korvane-*-windows-x86_64.zip)"
fi
rm -rf "$out/_CPack_Packages"
