# Shared by the benchmark scripts: the release build of korvane (or the binary named by
# $KORVANE, to measure another build), and ratios of the medians that measure.py prints.
# Source it after setting -euo pipefail.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
korvane=${KORVANE:-$root/build-release/korvane}
if [[ -z ${KORVANE:-} ]]; then
  cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
  cmake --build "$root/build-release" --target korvane >/dev/null
fi

# measure ARGS...: measure.py with its output kept in $measured.
measure() { measured=$(python3 "$root/bench/measure.py" "$@"); }
# wall NAME / cpu NAME: the median seconds of a command of the last measure.
wall() { awk -v n="$1" '$1 == n {print $2}' <<<"$measured"; }
cpu() { awk -v n="$1" '$1 == n {print $3}' <<<"$measured"; }
# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
# ms SECONDS: milliseconds with three decimals.
ms() { awk -v s="$1" 'BEGIN {printf "%.3f", s * 1000}'; }

# expect WHAT WANT GOT: stops the benchmark when korvane's output is not the expected one.
expect() {
  if [[ $2 != "$3" ]]; then
    printf '%s: korvane printed %q, expected %q\n' "$1" "$3" "$2" >&2
    exit 1
  fi
}
