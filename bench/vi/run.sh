#!/usr/bin/env bash
# The vi editor on a generated text of a million lines: builds vi_bench in build-release
# (-DKORVANE_BENCH=ON), replays about 100,000 scripted keystrokes, and prints the cost per
# keystroke and the peak memory against the text's size, once for loading alone and once
# for loading plus the script with its undo history.
# Usage: bench/vi/run.sh [lines] [keystrokes]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${1:-1000000}
keys=${2:-100000}
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON >/dev/null
cmake --build "$root/build-release" --target vi_bench >/dev/null
bench=$root/build-release/bench/vi_bench

run() {  # run KEYS: the program's figures and its peak resident size in KiB
  local out
  out=$( { /usr/bin/time -f 'peak_kib %M' "$bench" "$lines" "$1"; } 2>&1 )
  printf '%s\n' "$out"
}
value() { awk -v n="$1" '$1 == n {print $2}' <<<"$2"; }

load=$(run 0)
full=$(run "$keys")
bytes=$(value file_bytes "$full")
printf 'text: %s lines, %s bytes; %s lines after the script\n' "$lines" "$bytes" "$(value lines_after "$full")"
printf 'keystrokes: %s in %s ms: %s us per keystroke (goal: under 1000)\n' \
  "$(value keystrokes "$full")" "$(value total_ms "$full")" "$(value us_per_key "$full")"
ratio() { awk -v k="$1" -v b="$bytes" 'BEGIN {printf "%.2f", k * 1024 / b}'; }
printf 'peak memory after loading: %s KiB = %sx the text\n' "$(value peak_kib "$load")" "$(ratio "$(value peak_kib "$load")")"
printf 'peak memory after the script with its undo history: %s KiB = %sx the text (goal: under 4)\n' \
  "$(value peak_kib "$full")" "$(ratio "$(value peak_kib "$full")")"
