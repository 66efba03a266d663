#!/usr/bin/env bash
# Sets up what is missing, builds korvane and starts it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" build
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$root/build-release" --target korvane >/dev/null
exec "$root/build-release/korvane" "$@"
