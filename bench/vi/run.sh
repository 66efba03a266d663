#!/usr/bin/env bash
# The vi editor on a generated text of a million lines (about 60 MB): builds vi_bench in
# build-release (-DKORVANE_BENCH=ON) and prints
# - the cost per keystroke of about 100,000 scripted keystrokes and the peak memory against
#   the text's size, for loading alone and for loading plus the script with its undo history;
# - :%s/foo/bar/g in the editor against sed s/foo/bar/g on the same text (goal: within
#   1.5x), with the memory the command and its undo step added against the size of the
#   lines it changed;
# - a search that finds nothing, and one that finds only the last line, against grep -c
#   on the same text (goal: within 2x).
# The editor's figures are its command alone, the text being in memory; sed and grep read
# the text from a file the page cache holds. Each time is the best of three runs.
# Usage: bench/vi/run.sh [lines] [keystrokes]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${1:-1000000}
keys=${2:-100000}
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON >/dev/null
cmake --build "$root/build-release" --target vi_bench >/dev/null
bench=$root/build-release/bench/vi_bench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # run ARGS...: the program's figures and its peak resident size in KiB
  local out
  out=$( { /usr/bin/time -f 'peak_kib %M' "$bench" "$@"; } 2>&1 )
  printf '%s\n' "$out"
}
value() { awk -v n="$1" '$1 == n {print $2}' <<<"$2"; }
best() {  # best KEY ARGS...: the smallest figure KEY of three runs
  local b=""
  for _ in 1 2 3; do
    local v
    v=$(value "$1" "$(run "${@:2}")")
    b=$(awk -v a="$b" -v v="$v" 'BEGIN {print (a == "" || v < a) ? v : a}')
  done
  echo "$b"
}
peer() {  # peer COMMAND...: the best wall time in ms of three runs, output thrown away
  local b=""
  for _ in 1 2 3; do
    local s e
    s=$(date +%s%N)
    "$@" >/dev/null || true  # grep -c finding nothing returns 1
    e=$(date +%s%N)
    b=$(awk -v a="$b" -v v="$(( (e - s) / 1000 ))" 'BEGIN {print (a == "" || v < a) ? v : a}')
  done
  awk -v us="$b" 'BEGIN {printf "%.1f", us / 1000}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

load=$(run keys "$lines" 0)
full=$(run keys "$lines" "$keys")
bytes=$(value file_bytes "$full")
printf 'text: %s lines, %s bytes; %s lines after the script\n' "$lines" "$bytes" "$(value lines_after "$full")"
printf 'keystrokes: %s in %s ms: %s us per keystroke (goal: under 1000)\n' \
  "$(value keystrokes "$full")" "$(value total_ms "$full")" "$(value us_per_key "$full")"
mem() { awk -v k="$1" -v b="$bytes" 'BEGIN {printf "%.2f", k * 1024 / b}'; }
printf 'peak memory after loading: %s KiB = %sx the text\n' "$(value peak_kib "$load")" "$(mem "$(value peak_kib "$load")")"
printf 'peak memory after the script with its undo history: %s KiB = %sx the text (goal: under 4)\n' \
  "$(value peak_kib "$full")" "$(mem "$(value peak_kib "$full")")"

# :%s/foo/bar/g
sub=$(run subst "$lines" 0 "$tmp/foo.txt")
subLoad=$(run keys "$lines" 0)
subMs=$(best command_ms subst "$lines" 0)
sedMs=$(peer sed s/foo/bar/g "$tmp/foo.txt")
changed=$(value lines_with_foo "$sub")
added=$(( $(value peak_kib "$sub") - $(value peak_kib "$subLoad") ))
printf ':%%s/foo/bar/g: %s ms, sed %s ms: %sx (goal: within 1.5); %s\n' "$subMs" "$sedMs" "$(ratio "$subMs" "$sedMs")" \
  "$(value message "$sub" | tr -d '\n')"
printf '  memory added by the command and its undo step: %s KiB for %s changed lines of about 60 bytes = %sx their size\n' \
  "$added" "$changed" "$(awk -v a="$added" -v n="$changed" 'BEGIN {printf "%.2f", a * 1024 / (n * 60)}')"

# Searches
run search-none "$lines" 0 "$tmp/none.txt" >/dev/null
noneMs=$(best command_ms search-none "$lines" 0)
grepNone=$(peer grep -c qqq "$tmp/none.txt" || true)
printf '/qqq (no match): %s ms, grep -c %s ms: %sx (goal: within 2)\n' "$noneMs" "$grepNone" "$(ratio "$noneMs" "$grepNone")"
last=$(run search-last "$lines" 0 "$tmp/last.txt")
lastMs=$(best command_ms search-last "$lines" 0)
grepLast=$(peer grep -c xyzzy "$tmp/last.txt")
printf '/xyzzy (the last line, found on line %s): %s ms, grep -c %s ms: %sx (goal: within 2)\n' \
  "$(value cursor_line "$last")" "$lastMs" "$grepLast" "$(ratio "$lastMs" "$grepLast")"
