#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of
# its corpus. With --keep the inputs that reach new paths are merged into the corpus in
# the repository.  Usage: fuzz.sh [seconds per target] [--keep]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
keep=${2:-}
build="$root/build-fuzz"
CXX=clang++-16 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j2
status=0
for target in $(find "$build/tests" -type f -name '*_fuzz' -perm -u+x | sort); do
  name=$(basename "$target")
  corpus="$root/tests/fuzz/corpus/$name"
  mkdir -p "$corpus"
  work=$(mktemp -d)
  cp -r "$corpus/." "$work/"
  echo "fuzzing $name for $seconds s"
  if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$build/$name-" "$work" >"$build/$name.log" 2>&1; then
    echo "FAILED: $name (see $build/$name.log)"; tail -40 "$build/$name.log"; status=1
  fi
  if [ "$keep" = --keep ]; then "$target" -merge=1 "$corpus" "$work" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
done
exit $status
