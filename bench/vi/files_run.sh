#!/usr/bin/env bash
# Opening and writing a big file in the vi editor against cat: generates a file of a
# million lines (about 60 MB) in a directory on the disk to measure (default: a fresh one
# under /tmp), then times cat reading it (to /dev/null) and cat copying it (read and
# written), against the editor opening it and writing it back. Each is the best of three
# runs with the file in the page cache. Prints the times and the ratios (goal: within 2).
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
cmake --build "$root/build-release" --target vi_files_bench >/dev/null
bench=$root/build-release/bench/vi_files_bench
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
cat_read=$(best cat "$file")
cat_copy=$(best sh -c 'cat "$1" >"$2"' sh "$file" "$dir/vi_bench.copy")
cat_pipe=$(best sh -c 'cat "$1" | cat >"$2"' sh "$file" "$dir/vi_bench.copy")
floor=$(best "$bench" hold "$file")
editor=$(best "$bench" open-write "$file")
out=$("$bench" open-write "$file")
open_ms=$(awk '$1 == "open_ms" {print $2}' <<<"$out")
write_ms=$(awk '$1 == "write_ms" {print $2}' <<<"$out")
peak_kb=$(awk '$1 == "peak_kb" {print $2}' <<<"$out")
cmp -s "$file" "$dir/vi_bench.copy" || { echo "files_run: the written file differs from the original" >&2; exit 1; }
printf 'file: %s lines, %s bytes\n' "$lines" "$(stat -c %s "$file")"
printf 'cat to /dev/null: %s ms; cat to a file: %s ms; cat | cat to a file: %s ms\n' "$cat_read" "$cat_copy" "$cat_pipe"
printf 'read whole into memory and written back, no lines: %s ms\n' "$floor"
printf 'vi open: %s ms; vi write: %s ms; the whole program: %s ms\n' "$open_ms" "$write_ms" "$editor"
awk -v e="$editor" -v c="$cat_copy" 'BEGIN {printf "open + write / cat to a file: %.2f (goal: under 2)\n", e / c}'
awk -v e="$editor" -v c="$cat_pipe" 'BEGIN {printf "open + write / cat | cat to a file: %.2f\n", e / c}'
awk -v e="$editor" -v c="$floor" 'BEGIN {printf "open + write / read whole and written back: %.2f\n", e / c}'
awk -v p="$peak_kb" -v s="$(stat -c %s "$file")" 'BEGIN {printf "peak memory: %.1f MB, %.2f x the file\n", p * 1024 / 1e6, p * 1024 / s}'
