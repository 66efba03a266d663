#!/usr/bin/env bash
# Opening and writing a big file in the vi editor against cat: generates a file of a
# million lines (about 60 MB) in a directory on the disk to measure (default: a fresh one
# under /tmp), then times cat reading it (to /dev/null) and cat copying it (read and
# written), against the whole program (korvane on a pseudo-terminal, VI on the file and
# :wq; see bench/on_terminal.py) and against the editor library alone opening the file and
# writing it back. Each run of korvane and of the library is first checked to have
# replaced the file with the same bytes. Each time is the best of three runs with the
# file in the page cache. Prints the times and the ratios (goal: within 2).
# GNU cat copies a file to a file inside the kernel (copy_file_range): the bytes never
# reach a program, so two more measures are printed: cat | cat (the bytes read into one
# program and written from another) and the same file read whole into fresh memory and
# written back, which is what any editor that holds its text must at least do.
# Usage: bench/vi/files_run.sh [directory] [lines]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-}
lines=${2:-1000000}
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON >/dev/null
cmake --build "$root/build-release" --target vi_files_bench korvane >/dev/null
bench=$root/build-release/bench/vi_files_bench
korvane=$root/build-release/korvane
own=
if [[ -z $dir ]]; then
  dir=$(mktemp -d)
  own=$dir
fi
trap '[[ -n $own ]] && rm -rf "$own"; rm -f "$dir/vi_bench.txt" "$dir/vi_bench.copy"' EXIT
file=$dir/vi_bench.txt
"$bench" generate "$file" "$lines"
cat "$file" >/dev/null

now_ms() { date +%s%N | awk '{printf "%.1f", $1 / 1e6}'; }
best() {  # best CMD...: the least wall time in ms of three runs
  local b=
  for _ in 1 2 3; do
    local t0 t1
    t0=$(now_ms)
    "$@" >/dev/null
    t1=$(now_ms)
    b=$(awk -v a="$b" -v t="$(awk -v x="$t0" -v y="$t1" 'BEGIN {print y - x}')" 'BEGIN {print (a == "" || t < a) ? t : a}')
  done
  echo "$b"
}
# korvane on a pseudo-terminal running VI on the file and leaving with :wq; prints the
# best time of RUNS runs.
vi_whole() { python3 "$root/bench/on_terminal.py" "$korvane" "$dir" 'VI VI_BENCH.TXT' ':wq\r' "$1"; }
# check NAME CMD...: CMD must replace the file (a write makes a new one and renames it into
# place) with the same bytes as the copy cat made.
check() {
  local name=$1 before
  shift
  before=$(stat -c %i "$file")
  "$@" >/dev/null
  [[ $(stat -c %i "$file") != "$before" ]] || { echo "files_run: $name did not write the file" >&2; exit 1; }
  cmp -s "$file" "$dir/vi_bench.copy" || { echo "files_run: $name wrote a file that differs" >&2; exit 1; }
}
cat_read=$(best cat "$file")
cat_copy=$(best sh -c 'cat "$1" >"$2"' sh "$file" "$dir/vi_bench.copy")
cat_pipe=$(best sh -c 'cat "$1" | cat >"$2"' sh "$file" "$dir/vi_bench.copy")
check "korvane VI" vi_whole 1
check "the editor library" "$bench" open-write "$file"
check "the floor" "$bench" hold "$file"
floor=$(best "$bench" hold "$file")
whole=$(vi_whole 3)
editor=$(best "$bench" open-write "$file")
out=$("$bench" open-write "$file")
open_ms=$(awk '$1 == "open_ms" {print $2}' <<<"$out")
write_ms=$(awk '$1 == "write_ms" {print $2}' <<<"$out")
peak_kb=$(awk '$1 == "peak_kb" {print $2}' <<<"$out")
printf 'file: %s lines, %s bytes\n' "$lines" "$(stat -c %s "$file")"
printf 'cat to /dev/null: %s ms; cat to a file: %s ms; cat | cat to a file: %s ms\n' "$cat_read" "$cat_copy" "$cat_pipe"
printf 'read whole into memory and written back, no lines: %s ms\n' "$floor"
printf 'korvane -c "VI F" with :wq on a terminal: %s ms\n' "$whole"
printf 'the editor library: open %s ms, write %s ms, the bench program %s ms\n' "$open_ms" "$write_ms" "$editor"
awk -v w="$whole" -v e="$editor" -v c="$cat_copy" 'BEGIN {printf "korvane / cat to a file: %.2f (goal: under 2); the library: %.2f\n", w / c, e / c}'
awk -v w="$whole" -v e="$editor" -v c="$cat_pipe" 'BEGIN {printf "korvane / cat | cat to a file: %.2f; the library: %.2f\n", w / c, e / c}'
awk -v w="$whole" -v e="$editor" -v c="$floor" 'BEGIN {printf "korvane / read whole and written back: %.2f; the library: %.2f\n", w / c, e / c}'
awk -v p="$peak_kb" -v s="$(stat -c %s "$file")" 'BEGIN {printf "peak memory: %.1f MB, %.2f x the file\n", p * 1024 / 1e6, p * 1024 / s}'
