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
# the text from a file the page cache holds (timed by bench/measure.py). Each figure is the
# median of five runs, as wall-clock time and as processor time; on a machine shared with
# other work the processor time is the steadier of the two.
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
text() { awk -v n="$1" '$1 == n {sub(/^[^ ]+ ?/, ""); print}' <<<"$2"; }
median() {  # median KEY ARGS...: the median of figure KEY over five runs
  for _ in 1 2 3 4 5; do value "$1" "$(run "${@:2}")"; done | sort -g | sed -n 3p
}
peer() {  # peer COMMAND: median wall and processor ms of the shell command, in that order
  python3 "$root/bench/measure.py" --rounds 5 --shell "peer=$1" |
    awk '{printf "%.1f %.1f\n", $2 * 1000, $3 * 1000}'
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

compare() {  # compare TITLE MODE PEER-COMMAND FILE: the editor's command against the peer
  local ours wall cpu pw pc
  ours=$(run "$2" "$lines" 0 "$4")
  wall=$(median command_ms "$2" "$lines" 0)
  cpu=$(median command_cpu_ms "$2" "$lines" 0)
  read -r pw pc <<<"$(peer "$3")"
  printf '%s: %s ms (processor %s ms); %s: %s ms (processor %s ms): %sx wall, %sx processor\n' \
    "$1" "$wall" "$cpu" "${3%% *}" "$pw" "$pc" "$(ratio "$wall" "$pw")" "$(ratio "$cpu" "$pc")"
  printf '  the editor says: %s; cursor on line %s\n' "$(text message "$ours")" "$(value cursor_line "$ours")"
  last_run=$ours
}

# :%s/foo/bar/g
compare ':%s/foo/bar/g (goal: within 1.5x of sed)' subst "sed s/foo/bar/g $tmp/foo.txt" "$tmp/foo.txt"
heap() {  # heap RUN: the heap the command and its undo step added against the lines changed
  local changed added
  changed=$(value lines_with_foo "$1")
  added=$(value heap_added_kib "$1")
  printf '  heap added by the command and its undo step: %s KiB for %s changed lines of about 60 bytes = %s bytes a line\n' \
    "$added" "$changed" "$(awk -v a="$added" -v n="$changed" 'BEGIN {printf "%.0f", a * 1024 / n}')"
}
heap "$last_run"
few=$(run subst-few "$lines" 0)
printf ':%%s/foo/bar/g with foo on one line in a hundred: %s ms (processor %s ms)\n' \
  "$(value command_ms "$few")" "$(value command_cpu_ms "$few")"
heap "$few"

# Searches over the whole text: grep -c finding nothing returns 1.
compare '/qqq, no line holds it (goal: within 2x of grep -c)' search-none "grep -c qqq $tmp/none.txt || true" "$tmp/none.txt"
compare '/xyzzy, only the last line holds it (goal: within 2x of grep -c)' search-last "grep -c xyzzy $tmp/last.txt" "$tmp/last.txt"
