#!/usr/bin/env bash
# Installs the Debian packages korvane needs, skipping those already installed.
#   setup.sh build   what building and running korvane needs
#   setup.sh package also what building the packages needs (dpkg-shlibdeps)
#   setup.sh test    also the tests: GoogleTest, clang for the fuzzers, mingw-w64 and Wine,
#                    and what building and checking the packages needs
set -euo pipefail

packages=(g++ cmake ninja-build git libutf8proc-dev libre2-dev libssl-dev)
if [ "${1:-build}" = package ] || [ "${1:-build}" = test ]; then
  packages+=(dpkg-dev man-db)
fi
if [ "${1:-build}" = test ]; then
  packages+=(libgtest-dev googletest python3 tmux bc clang-16 libclang-rt-16-dev
             g++-mingw-w64-x86-64-posix wine64)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
